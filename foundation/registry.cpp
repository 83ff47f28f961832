#include "foundation/registry.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include "foundation/platform_folders.h"
#include "foundation/text.h"

namespace tav {

const char *RegistryRootName(TRegistryRoot root) noexcept {
    switch (root) {
    case TRegistryRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case TRegistryRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case TRegistryRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case TRegistryRoot::Users:
        return "HKEY_USERS";
    case TRegistryRoot::CurrentConfig:
        return "HKEY_CURRENT_CONFIG";
    }
    return "";
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

std::optional<TRegistryRoot> ParseRoot(std::string_view name) {
    struct Alias {
        std::string_view Short;
        TRegistryRoot Root;
    };
    static constexpr Alias aliases[] = {{"HKCR", TRegistryRoot::ClassesRoot},
                                        {"HKCU", TRegistryRoot::CurrentUser},
                                        {"HKLM", TRegistryRoot::LocalMachine},
                                        {"HKU", TRegistryRoot::Users},
                                        {"HKCC", TRegistryRoot::CurrentConfig}};
    for (const Alias &a : aliases)
        if (SameTextAscii(name, a.Short) || SameTextAscii(name, RegistryRootName(a.Root))) return a.Root;
    return std::nullopt;
}

// "ROOT\PART\PART" upper-cased, empty parts dropped.
std::string KeyId(TRegistryRoot root, std::string_view key) {
    std::string id = RegistryRootName(root);
    std::size_t pos = 0;
    while (pos <= key.size()) {
        std::size_t end = key.find('\\', pos);
        if (end == std::string_view::npos) end = key.size();
        const std::string_view part = Trim(key.substr(pos, end - pos));
        if (!part.empty()) {
            id += '\\';
            id += AsciiUpperCase(part);
        }
        pos = end + 1;
    }
    return id;
}

std::string Unquote(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

std::mutex ReaderLock;
std::shared_ptr<const IRegistryReader> InstalledReader;

} // namespace

std::unique_ptr<TIniRegistry> TIniRegistry::FromFile(const std::string &fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::make_unique<TIniRegistry>();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    TTextEncoding encoding;
    if (!DecodeText(bytes, text, encoding)) return std::make_unique<TIniRegistry>();
    return FromText(text);
}

std::unique_ptr<TIniRegistry> TIniRegistry::FromText(std::string_view text) {
    auto registry = std::make_unique<TIniRegistry>();
    TValues *section = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            section = nullptr;
            if (line.back() != ']') continue;
            const std::string_view path = Trim(line.substr(1, line.size() - 2));
            const std::size_t slash = path.find('\\');
            const auto root = ParseRoot(Trim(path.substr(0, slash)));
            if (!root) continue;
            const std::string_view key =
                slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            section = &registry->FKeys[KeyId(*root, key)];
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!section || eq == std::string_view::npos) continue;
        std::string name = Unquote(Trim(line.substr(0, eq)));
        if (name == "@") name.clear();
        section->insert_or_assign(AsciiUpperCase(name), Unquote(Trim(line.substr(eq + 1))));
    }
    return registry;
}

bool TIniRegistry::KeyExists(TRegistryRoot root, std::string_view key) const {
    const std::string id = KeyId(root, key);
    if (FKeys.find(id) != FKeys.end()) return true;
    // A key below it: the first key from "ID\" on starts with it.
    const std::string below = id + '\\';
    const auto it = FKeys.lower_bound(below);
    return it != FKeys.end() && it->first.compare(0, below.size(), below) == 0;
}

bool TIniRegistry::ReadString(TRegistryRoot root, std::string_view key, std::string_view name,
                              std::string &value) const {
    const auto keyIt = FKeys.find(KeyId(root, key));
    if (keyIt == FKeys.end()) return false;
    const auto valueIt = keyIt->second.find(AsciiUpperCase(name));
    if (valueIt == keyIt->second.end()) return false;
    value = valueIt->second;
    return true;
}

void SetRegistryReader(std::shared_ptr<const IRegistryReader> reader) {
    std::lock_guard lock(ReaderLock);
    InstalledReader = std::move(reader);
}

std::shared_ptr<const IRegistryReader> GetRegistryReader() {
    std::lock_guard lock(ReaderLock);
    if (InstalledReader) return InstalledReader;
    // Before the settings folder is known there is nothing to read; ask again later.
    if (AppDataFolder.empty()) return std::make_shared<TIniRegistry>();
    InstalledReader = TIniRegistry::FromFile(AppDataFolder + "registry.ini");
    return InstalledReader;
}

std::string ReadRegistryString(TRegistryRoot root, std::string_view key, std::string_view name) {
    std::string value;
    GetRegistryReader()->ReadString(root, key, name, value);
    return value;
}

bool RegistryKeyExists(TRegistryRoot root, std::string_view key) {
    return GetRegistryReader()->KeyExists(root, key);
}

} // namespace tav
