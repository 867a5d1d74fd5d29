#include "SysInfoRegistry.h"

#include <cstdint>

namespace {

constexpr DWORD BufferSize = 1024;

// Closes the key on every way out.
class OpenKey final
{
public:
    OpenKey(HKEY root, const std::string &path)
    {
        // Reading is all that is needed; asking for more is refused to accounts without
        // administrative rights, which would then never find the tool.
        m_ok = RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &m_key) == ERROR_SUCCESS;
    }
    ~OpenKey()
    {
        if (m_ok)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    bool isOpen() const { return m_ok; }
    HKEY handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
    bool m_ok = false;
};

bool isOrdinaryFile(const std::string &path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool GetKeyValue(HKEY root, const std::string &keyPath, const std::string &valueName, std::string &result)
{
    const OpenKey key(root, keyPath);
    char buffer[BufferSize] = {};
    DWORD size = BufferSize;
    DWORD type = 0;
    if (!key.isOpen()
        || RegQueryValueExA(key.handle(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size)
            != ERROR_SUCCESS) {
        result.clear();
        return false;
    }

    // A text stored with its terminating NUL and one stored without it read the same.
    std::string kept(buffer, size);
    if (size > 0 && buffer[size - 1] == '\0')
        kept.resize(size - 1);

    if (type == REG_SZ) {
        result = kept;
    } else if (type == REG_DWORD && size == sizeof(std::uint32_t)) {
        std::uint32_t number = 0;
        for (DWORD i = size; i > 0; --i) // most significant byte first
            number = (number << 8) | static_cast<unsigned char>(buffer[i - 1]);
        result = std::to_string(number);
    }
    return true;
}

bool StartProgram(const std::string &path)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    std::string commandLine = '"' + path + '"';
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool StartSysInfo(const std::function<bool(const std::string &)> &start)
{
    std::string found;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", found))
        return start(found); // taken as it is, even when no such file exists

    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", found)) {
        const std::string tool = found + "\\MSINFO32.EXE";
        if (isOrdinaryFile(tool))
            return start(tool);
    }
    return false;
}
