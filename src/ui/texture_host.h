#pragma once
// Where monitor pictures become GUI textures: OpenGL in the window, a record in memory when the
// App runs headless (tests and korvane-dev run the same monitor code either way).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace app {

class TextureHost {
public:
    virtual ~TextureHost() = default;
    // A new texture named `name` holding the RGBA picture; null when none could be made.
    virtual void* create(const std::string& name, std::uint32_t width, std::uint32_t height,
                         const std::uint8_t* rgba) = 0;
    virtual void update(void* texture, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) = 0;
    virtual void release(void* texture) = 0;
};

// Linear filtering, clamped edges, no mipmaps; needs the window's current GL context.
std::unique_ptr<TextureHost> gl_texture_host();

class MemoryTextureHost : public TextureHost {
public:
    struct Texture {
        std::string name;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint64_t uploads = 0;
    };
    void* create(const std::string& name, std::uint32_t width, std::uint32_t height, const std::uint8_t*) override;
    void update(void* texture, std::uint32_t width, std::uint32_t height, const std::uint8_t*) override;
    void release(void* texture) override;
    const std::map<std::uintptr_t, Texture>& textures() const { return textures_; }

private:
    std::uintptr_t next_ = 1;
    std::map<std::uintptr_t, Texture> textures_;
};

// GL when a context is current on this thread, else memory.
std::unique_ptr<TextureHost> texture_host_for_this_thread();

}  // namespace app
