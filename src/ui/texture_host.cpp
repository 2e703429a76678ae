/*
 * Gives pictures a texture handle behind one interface, with either OpenGL or a table in memory
 * behind it. A caller creates a texture, updates it through the returned handle and releases it
 * with the same host, as a handle means nothing to the other kind.
 */
#include "ui/texture_host.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

namespace app {

namespace {

class GlTextureHost : public TextureHost {
public:
    void* create(const std::string&, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
        GLuint id = 0;
        glGenTextures(1, &id);
        if (id == 0) return nullptr;
        glBindTexture(GL_TEXTURE_2D, id);
        // OpenGL's default minifying filter expects mipmaps; with none uploaded, the texture would
        // be incomplete and not show its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        upload(width, height, rgba);
        // The handle is the texture's number itself, not an address: never dereference it. Number
        // 0 would read as null, which already means failure.
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    }
    void update(void* texture, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(texture)));
        upload(width, height, rgba);
    }
    void release(void* texture) override {
        GLuint id = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(texture));
        glDeleteTextures(1, &id);
    }

private:
    static void upload(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) {
        // An RGBA row is four bytes a pixel, so it always fits this alignment: width 3 gives 12
        // bytes, without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // This sets size and pixels anew, so an update may change the picture's dimensions.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
    }
};

}  // namespace

std::unique_ptr<TextureHost> gl_texture_host() { return std::make_unique<GlTextureHost>(); }

void* MemoryTextureHost::create(const std::string& name, std::uint32_t width, std::uint32_t height,
                                const std::uint8_t*) {
    // Numbers start at 1 and aren't reused after a release, so a handle is not null and a stale
    // one finds nothing.
    auto id = next_++;
    textures_[id] = {name, width, height, 1};
    return reinterpret_cast<void*>(id);
}

void MemoryTextureHost::update(void* texture, std::uint32_t width, std::uint32_t height, const std::uint8_t*) {
    auto found = textures_.find(reinterpret_cast<std::uintptr_t>(texture));
    if (found == textures_.end()) return;
    found->second.width = width;
    found->second.height = height;
    ++found->second.uploads;
}

void MemoryTextureHost::release(void* texture) { textures_.erase(reinterpret_cast<std::uintptr_t>(texture)); }

std::unique_ptr<TextureHost> texture_host_for_this_thread() {
    // Before GLFW is set up (headless) there is no context to ask about.
    if (glfwGetCurrentContext() != nullptr) return gl_texture_host();
    return std::make_unique<MemoryTextureHost>();
}

}  // namespace app
