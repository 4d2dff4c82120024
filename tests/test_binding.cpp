// Binding word database modules by name and export ordinal: what resolves,
// what is refused, when a module is released, and where modules are looked for.
#include "accesserror.h"
#include "avocab.h"
#include "dynamiclibrary.h"
#include "testsupport.h"

#include <QtTest>

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <optional>

namespace {

// The module that every binding here is tested against.
constexpr char module1[] = "LXRNATW1";
// No module of this name exists until plantCopy writes one, so the refused rows expect it to be
// missing.
constexpr char planted[] = "LXRNATW9";

// Whether the module file is mapped into this process.
bool isLoaded(const std::string& path)
{
    // RTLD_NOLOAD returns a handle only for a library already mapped and never loads one. The
    // dlclose gives back the reference that handle took, so the probe leaves the load count as it
    // was.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// The message of the AccessError that binding ordinal raises, or nothing.
template <class Fn>
std::optional<QString> bindingError(std::uint32_t ordinal, const char* moduleName)
{
    try {
        // The binding is destroyed at the end of the try block, so a successful binding is
        // released before the function returns.
        const ProcedureAddress<Fn> binding(ordinal, moduleName);
    } catch (const AccessError& e) {
        return QString::fromStdString(e.what());
    }
    return std::nullopt;
}

} // namespace

class TestBinding : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ordinalsResolve();
    void exportedByName_data();
    void exportedByName();
    void refused_data();
    void refused();
    void releasedWithTheBinding();
    void notFromCurrentDirectory_data();
    void notFromCurrentDirectory();
    void fromAbsoluteModulePath();

private:
    // A copy of lxrnatw1 as liblxrnatw9.so in a temporary directory, which becomes current.
    QString plantCopy();

    std::unique_ptr<FreshDataDir> dataDir_;
    std::unique_ptr<QTemporaryDir> plantDir_;
    QString savedCwd_;
    QByteArray savedModulePath_;
};

void TestBinding::init()
{
    dataDir_ = std::make_unique<FreshDataDir>();
    // Both the current directory and the module path are saved, because plantCopy and the
    // module-path tests change them.
    savedCwd_ = QDir::currentPath();
    savedModulePath_ = qgetenv("LEXORIN_MODULE_PATH");
}

void TestBinding::cleanup()
{
    // The saved directory becomes current again before plantDir_ is removed, so the test never
    // sits inside a deleted directory.
    QDir::setCurrent(savedCwd_);
    qputenv("LEXORIN_MODULE_PATH", savedModulePath_);
    plantDir_.reset();
    dataDir_.reset();
}

QString TestBinding::plantCopy()
{
    // Empty when module1 cannot be found, when the copy fails, or when the directory cannot be
    // made current. Callers treat empty as failure.
    const std::string original = DynamicLibrary::findModule(module1);
    if (original.empty())
        return {};
    plantDir_ = std::make_unique<QTemporaryDir>();
    const QString copy = plantDir_->filePath(QString::fromStdString(DynamicLibrary::moduleFileName(planted)));
    if (!QFile::copy(QString::fromStdString(original), copy) || !QDir::setCurrent(plantDir_->path()))
        return {};
    return copy;
}

void TestBinding::ordinalsResolve()
{
    // Ordinals 1, 3, 5 and 7 are bound from the same module, and each call is checked against
    // known content.
    const ProcedureAddress<ANSType> answerFn(1, module1);
    const ProcedureAddress<GETType> getFn(3, module1);
    const ProcedureAddress<LOOKUPType> lookupFn(5, module1);
    const ProcedureAddress<LOOKUP2Type> lookupFn2(7, module1);

    std::uint32_t key[avocab_answer_count] = {};
    answerFn(1, key);
    QCOMPARE(key[0], 2u);

    char question[avocab_question_size] = {};
    getFn(0, 0, question);
    QCOMPARE(QByteArray(question), QByteArray("1. abolish"));
    // The third slot of the question buffer holds a later line of the same question.
    QCOMPARE(QByteArray(question + avocab_slot_size * 2), QByteArray("(B) establish"));

    char word[avocab_word_size] = {};
    char defn[avocab_defn_size] = {};
    lookupFn(2, 74, word, defn);
    QCOMPARE(QByteArray(word), QByteArray("antecede"));
    QCOMPARE(QByteArray(defn), QByteArray("to precede in time."));

    lookupFn2(1, "adamant", defn, avocab_range_words);
    QCOMPARE(QByteArray(defn), QByteArray("unyielding."));
}

void TestBinding::exportedByName_data()
{
    QTest::addColumn<uint>("ordinal");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("1") << 1u << QByteArray("set_answers1");
    QTest::newRow("3") << 3u << QByteArray("get_test1");
    QTest::newRow("5") << 5u << QByteArray("lookup_word1");
    QTest::newRow("7") << 7u << QByteArray("lookup_word1w");
}

// Each slot holds the operation the module also exports under its name.
void TestBinding::exportedByName()
{
    QFETCH(uint, ordinal);
    QFETCH(QByteArray, name);
    const DynamicLibrary lib(module1);
    // While lib holds the module, NOLOAD returns a handle to the same mapping, so the symbol can
    // be looked up by name.
    void* handle = dlopen(lib.fileName().c_str(), RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(handle);
    void* byName = dlsym(handle, name.constData());
    // Closing here drops only this handle's reference. lib keeps the module mapped, so byName
    // stays valid for the comparison.
    dlclose(handle);
    QVERIFY(byName);
    QCOMPARE(reinterpret_cast<void*>(lib.procAddress(ordinal)), byName);
}

void TestBinding::refused_data()
{
    QTest::addColumn<uint>("ordinal");
    QTest::addColumn<QString>("module");
    QTest::newRow("ordinal below the base") << 0u << module1;
    QTest::newRow("empty slot 2") << 2u << module1;
    QTest::newRow("empty slot 4") << 4u << module1;
    QTest::newRow("empty slot 6") << 6u << module1;
    QTest::newRow("ordinal past the table") << 8u << module1;
    QTest::newRow("missing module") << 5u << planted;
    // A module name with a directory part is refused.
    QTest::newRow("module name with a path") << 5u << "../bin/LXRNATW1";
}

void TestBinding::refused()
{
    QFETCH(uint, ordinal);
    QFETCH(QString, module);
    const QByteArray name = module.toLatin1();
    const std::optional<QString> error = bindingError<LOOKUPType>(ordinal, name.constData());
    // Each refusal message must name both the module and the ordinal that was asked for.
    QVERIFY2(error, "binding succeeded");
    QVERIFY2(error->contains(module), qPrintable(*error));
    QVERIFY2(error->contains(QStringLiteral("ordinal %1").arg(ordinal)), qPrintable(*error));
}

void TestBinding::releasedWithTheBinding()
{
    const std::string path = DynamicLibrary::findModule(module1);
    QVERIFY(!path.empty());
    // The module is not mapped before the first binding, so the checks below see only this test's
    // loads.
    QVERIFY(!isLoaded(path));
    {
        const ProcedureAddress<ANSType> answerFn(1, module1);
        {
            // Each binding holds its own load of the module.
            const ProcedureAddress<GETType> getFn(3, module1);
            QVERIFY(isLoaded(path));
        }
        QVERIFY(isLoaded(path));
        std::uint32_t key[avocab_answer_count] = {};
        answerFn(0, key);
        QCOMPARE(key[0], 1u);
    }
    // With both bindings gone, the module is unmapped again.
    QVERIFY(!isLoaded(path));

    // A refused binding leaves nothing loaded either.
    QVERIFY(bindingError<LOOKUPType>(2, module1));
    QVERIFY(!isLoaded(path));
}

void TestBinding::notFromCurrentDirectory_data()
{
    QTest::addColumn<QString>("modulePath");
    // Every row gives either no module path or only relative and empty entries, so no absolute
    // directory is searched for the copy.
    QTest::newRow("no module path") << QString();
    QTest::newRow("current directory") << ".";
    QTest::newRow("relative directory") << "here";
    QTest::newRow("relative entry among absolute ones") << "/nonexistent/lexorin:.:here";
    QTest::newRow("empty entries") << "::";
}

// A library planted where the program happens to run must not be loaded.
void TestBinding::notFromCurrentDirectory()
{
    QFETCH(QString, modulePath);
    const QString copy = plantCopy();
    QVERIFY(!copy.isEmpty());
    // A second copy sits in a relative subdirectory of the current directory, matching the "here"
    // entries.
    QVERIFY(QDir().mkdir(QStringLiteral("here")));
    QVERIFY(QFile::copy(copy, QStringLiteral("here/") + QFileInfo(copy).fileName()));
    if (modulePath.isNull())
        qunsetenv("LEXORIN_MODULE_PATH");
    else
        qputenv("LEXORIN_MODULE_PATH", modulePath.toLocal8Bit());

    // findModule must find neither copy, and binding through it must be refused without mapping
    // the copy.
    QCOMPARE(DynamicLibrary::findModule(planted), std::string());
    const std::optional<QString> error = bindingError<LOOKUPType>(5, planted);
    QVERIFY2(error, "the planted module was loaded");
    QVERIFY(!isLoaded(copy.toStdString()));
}

// The same copy is a sound module when its directory is named absolutely.
void TestBinding::fromAbsoluteModulePath()
{
    const QString copy = plantCopy();
    QVERIFY(!copy.isEmpty());
    // The relative entry is passed over, and the absolute plant directory is where the copy is
    // found.
    qputenv("LEXORIN_MODULE_PATH", ("relative:" + plantDir_->path()).toLocal8Bit());
    {
        const ProcedureAddress<LOOKUPType> lookupFn(5, planted);
        char word[avocab_word_size] = {};
        char defn[avocab_defn_size] = {};
        lookupFn(0, 0, word, defn);
        QCOMPARE(QByteArray(word), QByteArray("abase"));
        QVERIFY(isLoaded(copy.toStdString()));
    }
    // Leaving the scope releases the binding, and the copy is unmapped with it.
    QVERIFY(!isLoaded(copy.toStdString()));
}

QTEST_MAIN(TestBinding)
#include "test_binding.moc"
