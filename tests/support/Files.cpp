#include "tests/support/Files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

std::string ReadBytes(const std::filesystem::path& file) {
#ifdef _WIN32
    // Sharing everything, deletion included: a file that another program still holds open, as
    // one that was just renamed into place through a handle with delete access, is read all the
    // same (a reader that does not share deletion is refused until that handle is closed).
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot read " + file.string() + " (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(handle);
    return bytes;
#else
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), {}};
#endif
}

std::vector<std::string> NulEndedFields(const std::string& bytes) {
    std::vector<std::string> fields;
    std::string::size_type begin = 0;
    for (auto end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', begin)) {
        fields.push_back(bytes.substr(begin, end - begin));
        begin = end + 1;
    }
    return fields;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::set<std::string> EntryNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}
