#pragma once
// Counts one thread's calls of a function of a shared library another process has loaded (a
// uprobe through perf_event_open: the kernel counts, the process is neither stopped nor changed).
// Needs the rights to trace that process (root, or CAP_PERFMON with a low perf_event_paranoid).
#include <elf.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace bench {

class LibraryCalls {
public:
    // `library` is a part of the mapped file's name ("libglfw"), `symbol` an exported function.
    LibraryCalls(pid_t pid, pid_t tid, const std::string& library, const std::string& symbol) {
        const std::string file = mapped_file(pid, library);
        const std::uint64_t offset = file_offset_of(file, symbol);
        perf_event_attr attr{};
        attr.size = sizeof(attr);
        attr.type = uprobe_pmu_type();
        attr.config = 0;  // the function's entry, not its return
        attr.config1 = reinterpret_cast<std::uint64_t>(file.c_str());
        attr.config2 = offset;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, tid, -1, -1, PERF_FLAG_FD_CLOEXEC));
        if (fd_ < 0)
            throw std::runtime_error("no uprobe on " + symbol + " in " + file + ": " + std::strerror(errno));
    }
    ~LibraryCalls() {
        if (fd_ >= 0) ::close(fd_);
    }
    LibraryCalls(const LibraryCalls&) = delete;
    LibraryCalls& operator=(const LibraryCalls&) = delete;

    std::uint64_t count() const {
        std::uint64_t n = 0;
        if (::read(fd_, &n, sizeof(n)) != static_cast<ssize_t>(sizeof(n))) throw std::runtime_error("uprobe count unread");
        return n;
    }

private:
    static std::uint32_t uprobe_pmu_type() {
        std::ifstream in("/sys/bus/event_source/devices/uprobe/type");
        std::uint32_t type = 0;
        if (!(in >> type)) throw std::runtime_error("this kernel has no uprobe events");
        return type;
    }

    // The file of the process's mapping whose name holds `library`.
    static std::string mapped_file(pid_t pid, const std::string& library) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::string line;
        while (std::getline(maps, line)) {
            const auto slash = line.find('/');
            if (slash == std::string::npos) continue;
            const std::string path = line.substr(slash);
            const auto base = path.substr(path.rfind('/') + 1);
            if (base.find(library) != std::string::npos) return path;
        }
        throw std::runtime_error("process " + std::to_string(pid) + " has not loaded " + library);
    }

    // Where the exported symbol's code lies in the file: its address in .dynsym, placed by the
    // loadable segment that holds it.
    static std::uint64_t file_offset_of(const std::string& file, const std::string& symbol) {
        std::ifstream in(file, std::ios::binary);
        const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0 ||
            image[EI_CLASS] != ELFCLASS64)
            throw std::runtime_error(file + " is no 64-bit ELF file");
        auto at = [&](std::uint64_t offset, std::uint64_t size) {
            if (offset + size > image.size()) throw std::runtime_error(file + " is cut short");
            return image.data() + offset;
        };
        Elf64_Ehdr header;
        std::memcpy(&header, image.data(), sizeof(header));
        auto section = [&](std::size_t i) {
            Elf64_Shdr s;
            std::memcpy(&s, at(header.e_shoff + i * header.e_shentsize, sizeof(s)), sizeof(s));
            return s;
        };
        std::uint64_t address = 0;
        for (std::size_t i = 0; i < header.e_shnum && address == 0; ++i) {
            const auto symbols = section(i);
            if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize == 0) continue;
            const auto names = section(symbols.sh_link);
            for (std::uint64_t k = 0; k < symbols.sh_size / symbols.sh_entsize; ++k) {
                Elf64_Sym sym;
                std::memcpy(&sym, at(symbols.sh_offset + k * symbols.sh_entsize, sizeof(sym)), sizeof(sym));
                if (sym.st_value == 0 || ELF64_ST_TYPE(sym.st_info) != STT_FUNC) continue;
                const char* name = at(names.sh_offset + sym.st_name, 1);
                if (symbol == std::string(name, strnlen(name, image.size() - (names.sh_offset + sym.st_name)))) {
                    address = sym.st_value;
                    break;
                }
            }
        }
        if (address == 0) throw std::runtime_error(file + " exports no " + symbol);
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr p;
            std::memcpy(&p, at(header.e_phoff + i * header.e_phentsize, sizeof(p)), sizeof(p));
            if (p.p_type == PT_LOAD && address >= p.p_vaddr && address < p.p_vaddr + p.p_filesz)
                return address - p.p_vaddr + p.p_offset;
        }
        throw std::runtime_error(symbol + " lies in no loadable segment of " + file);
    }

    int fd_ = -1;
};

}  // namespace bench
