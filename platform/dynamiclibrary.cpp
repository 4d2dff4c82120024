/*
 * Finds a word database module's file in a fixed list of directories, loads it with dlopen and
 * hands out its operations by ordinal through the module's export table. The constructor goes
 * through findModule, which joins moduleFileName to each of searchDirectories in turn. Each
 * failure, from not finding the file to an empty ordinal slot, throws AccessError naming the
 * module. The handle stays open until the object is destroyed.
 */
#include "dynamiclibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

#include <cctype>
#include <vector>

namespace {

// The first directory that holds the file wins in findModule, so the entries of
// $LEXORIN_MODULE_PATH come before the program's own directories.
std::vector<std::string> searchDirectories()
{
    std::vector<std::string> dirs;
    const QString env = qEnvironmentVariable("LEXORIN_MODULE_PATH");
    for (const QString& dir : env.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // A relative entry would resolve against the current directory.
        if (QDir::isAbsolutePath(dir))
            dirs.push_back(QDir::cleanPath(dir).toStdString());
    }
    // The link's target is the running program, so its directory comes from where the program is,
    // not from the current directory.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString exeDir = QFileInfo(self.symLinkTarget()).absolutePath();
    if (!exeDir.isEmpty()) {
        dirs.push_back(exeDir.toStdString());
        dirs.push_back(QDir::cleanPath(exeDir + QStringLiteral("/../lib/lexorin")).toStdString());
    }
    return dirs;
}

} // namespace

std::string DynamicLibrary::moduleFileName(const char* moduleName)
{
    std::string file = "lib";
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (const char* p = moduleName; *p; ++p)
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return file + ".so";
}

std::string DynamicLibrary::findModule(const char* moduleName)
{
    const std::string file = moduleFileName(moduleName);
    // Only a plain name: no path separators may steer the search.
    if (file.find('/') != std::string::npos)
        return {};
    for (const std::string& dir : searchDirectories()) {
        const std::string candidate = dir + "/" + file;
        if (QFileInfo(QString::fromStdString(candidate)).isFile())
            return candidate;
    }
    return {};
}

DynamicLibrary::DynamicLibrary(const char* moduleName) : name_(moduleName ? moduleName : "")
{
    path_ = findModule(name_.c_str());
    if (path_.empty())
        throw AccessError("The word database module " + name_ + " (" + moduleFileName(name_.c_str())
                          + ") was not found.");
    // RTLD_NOW resolves every symbol at load, so a module with an unmet dependency fails here
    // instead of at its first call.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw AccessError("The word database module " + name_ + " could not be loaded from " + path_ + ": "
                          + (why ? why : "unknown error"));
    }
}

DynamicLibrary::~DynamicLibrary()
{
    if (handle_)
        dlclose(handle_);
}

AVocabProc DynamicLibrary::procAddress(std::uint32_t ordinal) const
{
    // Clears any earlier error before dlsym.
    dlerror();
    const auto* table = static_cast<const AVocabExportTable*>(dlsym(handle_, avocab_export_symbol));
    if (!table)
        throw AccessError("The word database module " + name_ + " (" + path_ + ") has no export table.");
    // Comparing after the subtraction cannot wrap: with base 1 and 8 slots, ordinal 8 is slot 7,
    // and ordinal 9 gives 8, which fails.
    if (ordinal >= table->ordinal_base && ordinal - table->ordinal_base < table->slot_count) {
        if (AVocabProc proc = table->procs[ordinal - table->ordinal_base])
            return proc;
    }
    throw AccessError("The word database module " + name_ + " (" + path_ + ") has no operation at ordinal "
                      + std::to_string(ordinal) + ".");
}
