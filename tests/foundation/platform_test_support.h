// Temporary folders and environment variables for tests of the file and folder helpers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace tav::test_support {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;

    const std::filesystem::path &Path() const { return FPath; }
    std::string operator/(const std::string &rel) const { return (FPath / rel).string(); }

    // Writes a file (creating its folders) and returns its path.
    std::string Write(const std::string &rel, const std::string &content = "x") const {
        const std::filesystem::path p = FPath / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

private:
    std::filesystem::path FPath;
};

// The whole content of a file ("" when it cannot be read).
inline std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets (or, with nullopt, removes) environment variables and restores the old values at the end.
class TEnvGuard {
public:
    void Set(const std::string &name, const std::optional<std::string> &value) {
        const char *old = std::getenv(name.c_str());
        FSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ~TEnvGuard() {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

// HOME and the XDG variables pointed into a temporary folder, restored at the end.
class THomeSandbox {
public:
    THomeSandbox() {
        FEnv.Set("HOME", FHome.Path().string());
        FEnv.Set("XDG_CONFIG_HOME", std::nullopt);
        FEnv.Set("XDG_DOCUMENTS_DIR", std::nullopt);
    }
    const TTempFolder &Home() const { return FHome; }
    TEnvGuard &Env() { return FEnv; }

private:
    TTempFolder FHome;
    TEnvGuard FEnv;
};

} // namespace tav::test_support
