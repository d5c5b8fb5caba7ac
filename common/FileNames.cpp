#include "common/FileNames.h"

#include <filesystem>
#include <system_error>

namespace velumo {

namespace {

// Index of the "." that starts the extension, or npos.
std::size_t extensionDot(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return dot;
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash > dot)
        return std::string_view::npos;
    return dot;
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

} // namespace

std::string GetFileExt(std::string_view path)
{
    const std::size_t dot = extensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(dot));
}

std::string DelFileExt(std::string_view name)
{
    const std::size_t dot = extensionDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

bool HasFileExt(std::string_view path, std::string_view upperExt)
{
    return AsciiUpper(GetFileExt(path)) == upperExt;
}

bool ForceFolder(std::string_view path)
{
    if (path.empty())
        return false;
    std::string full(path);
    if (isFolder(full))
        return true;
    if (full.back() != '/')
        full += '/';
    // Each prefix that ends in "/" names one level; the root (a leading "/") is never created.
    for (std::size_t k = 1; k < full.size(); ++k) {
        if (full[k] != '/' || full[k - 1] == '/')
            continue;
        std::error_code ignored;
        std::filesystem::create_directory(std::filesystem::path(full.substr(0, k + 1)), ignored);
    }
    return isFolder(full);
}

} // namespace velumo
