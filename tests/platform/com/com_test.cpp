/*
 * Tests the COM layer: GUID text parsing, Bstr and Variant handling, the tab-separated
 * registration file, and the full path from regsvr registration through creation, calls, library
 * unloading and unregistration. RegistryScope points RURAR_COM_REGISTRY at a temporary file for
 * one test, so registrations stay out of the file beside the program. runRegsvr runs the
 * REGSVR_EXE tool as a child process and returns its exit code. The end-to-end tests load the
 * comtest Adder server named by COMTEST_SERVER.
 */
#include "platform/com/client.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "support/temp_dir.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace plat::com;

namespace {

// Points the registration file at a fresh temporary folder for one test.
class RegistryScope {
public:
    RegistryScope() : file_(dir_.file("com-classes.tsv")) { qputenv("RURAR_COM_REGISTRY", file_.toLocal8Bit()); }
    ~RegistryScope() { qunsetenv("RURAR_COM_REGISTRY"); }
    QString file() const { return file_; }
    QString folder() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
    QString file_;
};

// Both output channels are merged so that error text can be checked. A crashed run reports -1
// instead of an exit code.
int runRegsvr(const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(REGSVR_EXE), args);
    p.waitForFinished(30000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(ComGuid, ParsesAndWritesTheRegistryForm)
{
    constexpr GUID g = guid("{D5AE8FCA-4E33-457C-A501-A38CD63DED8E}");
    // guid is constexpr, so its parts are checked at compile time. Data4 holds the last eight
    // bytes in written order.
    static_assert(g.Data1 == 0xD5AE8FCA && g.Data2 == 0x4E33 && g.Data3 == 0x457C && g.Data4[0] == 0xA5 && g.Data4[7] == 0x8E);
    EXPECT_EQ(toString(g), "{D5AE8FCA-4E33-457C-A501-A38CD63DED8E}");
    // The lowercase form without braces parses to the same value.
    EXPECT_EQ(parseGuid("d5ae8fca-4e33-457c-a501-a38cd63ded8e"), g);
    // The rejected forms are an empty string, one digit short, a wrong separator, a non-hex digit,
    // and a closing brace without an opening one followed by extra text.
    for (const char* bad : {"", "{D5AE8FCA-4E33-457C-A501-A38CD63DED8}", "{D5AE8FCA+4E33-457C-A501-A38CD63DED8E}",
                            "{G5AE8FCA-4E33-457C-A501-A38CD63DED8E}", "D5AE8FCA-4E33-457C-A501-A38CD63DED8E}x"})
        EXPECT_FALSE(parseGuid(bad).has_value()) << bad;
}

TEST(ComBstr, KeepsLengthUnicodeAndEmbeddedNul)
{
    const QString text = QString::fromUtf8("تاريخ\0x😀", 14);
    Bstr b(text);
    EXPECT_EQ(SysStringLen(b.get()), std::uint32_t(text.size()));
    EXPECT_EQ(b.text(), text);
    // The buffer still ends with a terminator after the stored length, even with a NUL inside.
    EXPECT_EQ(b.get()[text.size()], u'\0');
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(fromBstr(nullptr).isEmpty());
    Bstr moved(std::move(b));
    EXPECT_EQ(moved.text(), text);
    // Moving leaves the source holding nothing.
    EXPECT_EQ(b.get(), nullptr);
}

TEST(ComVariant, CoercesByValueAndByReference)
{
    double d = 2.5;
    std::int16_t s = -7;
    Bstr text(QStringLiteral(" 12.5 "));
    BSTR raw = text.get();
    // By-reference variants are read through their pointers. The BSTR " 12.5 " parses despite its
    // spaces.
    EXPECT_EQ(variantToDouble(variantRef(&d)), 2.5);
    EXPECT_EQ(variantToInt(variantRef(&d)), 2); // half to even
    // Rounding is half to even, so 3.5 goes up to 4 while 2.5 goes down to 2.
    EXPECT_EQ(variantToInt(variantR8(3.5)), 4);
    EXPECT_EQ(variantToInt(variantRef(&s)), -7);
    EXPECT_EQ(variantToDouble(variantRef(&raw)), 12.5);
    EXPECT_EQ(variantToBool(variantI2(0)), false);
    EXPECT_EQ(variantToBool(variantBool(true)), true);
    EXPECT_EQ(variantToString(variantI4(1405)), QStringLiteral("1405"));
    // Text that is not a number gives no double. VariantClear frees the string and leaves the
    // variant VT_EMPTY.
    Variant bad = variantBstr(QStringLiteral("abc"));
    EXPECT_FALSE(variantToDouble(bad).has_value());
    VariantClear(&bad);
    EXPECT_EQ(bad.vt, VT_EMPTY);
}

TEST(ComRegistry, ReplacesRemovesAndResolvesLibraries)
{
    testsupport::TempDir dir;
    const QString file = dir.file("sub/com-classes.tsv");
    const GUID a = guid("{11111111-2222-3333-4444-555555555555}");
    const GUID b = guid("{66666666-7777-8888-9999-AAAAAAAAAAAA}");
    ASSERT_EQ(addRegistrations(file, {{a, "One.A", "libA.so"}, {b, "One.B", "/opt/x/libB.so"}}), S_OK);
    // Same class id again: replaced, not doubled. Same program id under a new class: the old one goes.
    const GUID c = guid("{CCCCCCCC-7777-8888-9999-AAAAAAAAAAAA}");
    // Program ids compare without case, so one.b under class c pushes out One.B together with its
    // class b.
    ASSERT_EQ(addRegistrations(file, {{a, "One.A", "libA2.so"}, {c, "one.b", "libC.so"}}), S_OK);
    auto regs = readRegistrations(file);
    ASSERT_EQ(regs.size(), 2u);
    EXPECT_EQ(regs[0].clsid, a);
    // A relative library path resolves against the registry file's folder.
    EXPECT_EQ(libraryPath(regs[0], file), dir.file("sub/libA2.so"));
    EXPECT_EQ(regs[1].clsid, c);
    // Absolute paths are kept but normalized, so the .. step drops out.
    EXPECT_EQ(libraryPath({b, "", "/opt/x/../x/libB.so"}, file), QStringLiteral("/opt/x/libB.so"));

    // Comments, blank and malformed lines are skipped.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n# note\nnot a line\n{BAD}\tX\tlib.so\n");
    f.close();
    EXPECT_EQ(readRegistrations(file).size(), 2u);

    ASSERT_EQ(removeRegistrations(file, {a}), S_OK);
    regs = readRegistrations(file);
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_EQ(regs[0].progId, QStringLiteral("one.b"));
    // Removing from a file that does not exist still succeeds.
    EXPECT_EQ(removeRegistrations(dir.file("none.tsv"), {a}), S_OK);
    // The rewritten file is not writable by others.
    EXPECT_FALSE(QFileInfo(f).permissions() & QFileDevice::WriteOther);
}

TEST(ComRegistry, LivesInTheProgramFolderUnlessTheEnvironmentSaysOtherwise)
{
    qunsetenv("RURAR_COM_REGISTRY");
    // Without the variable, the file sits beside the executable.
    EXPECT_EQ(registryPath(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("com-classes.tsv")));
    RegistryScope reg;
    EXPECT_EQ(registryPath(), reg.file());
}

TEST(ComEndToEnd, RegisterCreateCallReleaseUnregister)
{
    RegistryScope reg;
    const QString lib = QStringLiteral(COMTEST_SERVER);
    QString out;
    // regsvr's merged output is printed if registration fails.
    ASSERT_EQ(runRegsvr({QStringLiteral("-s"), lib}, &out), 0) << out.toStdString();
    const auto regs = readRegistrations(reg.file());
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_EQ(regs[0].clsid, comtest::CLSID_Adder);
    EXPECT_EQ(regs[0].progId, QStringLiteral("ComTest.Adder"));
    EXPECT_EQ(libraryPath(regs[0], reg.file()), QFileInfo(lib).absoluteFilePath());

    // By class id, through the interface.
    HRESULT h = E_FAIL;
    auto adder = createInstance<comtest::IAdder>(comtest::CLSID_Adder, comtest::IID_IAdder, &h);
    ASSERT_EQ(h, S_OK);
    std::int32_t sum = 0;
    EXPECT_EQ(adder->Add(1400, 5, &sum), S_OK);
    EXPECT_EQ(sum, 1405);
    // An interface the class lacks.
    ComPtr<IClassFactory> wrong;
    // A missing interface gives E_NOINTERFACE and leaves the out pointer null.
    EXPECT_EQ(adder.as(IID_IClassFactory, &wrong), E_NOINTERFACE);
    EXPECT_FALSE(wrong);

    // By program id, late bound.
    ComPtr<IDispatch> disp;
    // Lookup by program id ignores case, and so does the method name lookup below.
    ASSERT_EQ(CreateObject(QStringLiteral("comtest.adder"), IID_IDispatch, disp.outVoid()), S_OK);
    DISPID id = 0;
    ASSERT_EQ(disp->GetIDsOfNames(QStringLiteral("add"), &id), S_OK);
    Variant result;
    // The double 3 is coerced to an int for the second argument. One argument gives
    // DISP_E_BADPARAMCOUNT, and an unknown dispatch id gives DISP_E_MEMBERNOTFOUND.
    ASSERT_EQ(invoke(disp.get(), id, DISPATCH_METHOD, {variantI4(2), variantR8(3)}, &result), S_OK);
    EXPECT_EQ(variantToInt(result), 5);
    EXPECT_EQ(invoke(disp.get(), id, DISPATCH_METHOD, {variantI4(2)}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(disp.get(), 99, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);

    // The library stays while an object lives, and is let go when none does.
    ASSERT_TRUE(isLibraryLoaded(lib));
    // CoFreeUnusedLibraries unloads the library only when no object from it lives. After adder
    // goes, disp still holds it.
    adder.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(isLibraryLoaded(lib));
    disp.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(isLibraryLoaded(lib));

    // A server lock held through the factory keeps it too.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(comtest::CLSID_Adder, IID_IClassFactory, factory.outVoid()), S_OK);
    // A LockServer(true) keeps the library loaded after the factory itself is released, until a
    // second factory unlocks it.
    ASSERT_EQ(factory->LockServer(true), S_OK);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(isLibraryLoaded(lib));
    ASSERT_EQ(CoGetClassObject(comtest::CLSID_Adder, IID_IClassFactory, factory.outVoid()), S_OK);
    factory->LockServer(false);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(isLibraryLoaded(lib));

    // Unregistered: the class is gone.
    ASSERT_EQ(runRegsvr({QStringLiteral("-u"), QStringLiteral("-s"), lib}), 0);
    EXPECT_TRUE(readRegistrations(reg.file()).empty());
    // After unregistration, creation by class id reports REGDB_E_CLASSNOTREG and creation by
    // program id reports CO_E_CLASSSTRING.
    EXPECT_EQ(CoCreateInstance(comtest::CLSID_Adder, nullptr, comtest::IID_IAdder, adder.outVoid()), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CreateObject(QStringLiteral("ComTest.Adder"), IID_IDispatch, disp.outVoid()), CO_E_CLASSSTRING);
}

TEST(ComEndToEnd, FailuresOfCreationAndRegistration)
{
    RegistryScope reg;
    // A registered library file that is missing is reported, not crashed on.
    ASSERT_EQ(addRegistrations(reg.file(), {{comtest::CLSID_Adder, "ComTest.Adder", "missing.so"}}), S_OK);
    ComPtr<IUnknown> p;
    EXPECT_EQ(CoCreateInstance(comtest::CLSID_Adder, nullptr, IID_IUnknown, p.outVoid()), CO_E_DLLNOTFOUND);
    // Aggregation is not offered.
    ASSERT_EQ(runRegsvr({QStringLiteral("-s"), QStringLiteral(COMTEST_SERVER)}), 0);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(comtest::CLSID_Adder, IID_IClassFactory, factory.outVoid()), S_OK);
    // A non-null outer unknown is refused with CLASS_E_NOAGGREGATION. The factory's own pointer
    // serves as that outer here.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory.get()), IID_IUnknown, p.outVoid()),
              CLASS_E_NOAGGREGATION);
    // regsvr reports a file that is no library, and its usage.
    QString out;
    // The registry file is no library, so regsvr exits with 1 and a cannot load message. Running
    // it with no arguments at all exits with 2.
    EXPECT_EQ(runRegsvr({reg.file()}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("cannot load")));
    EXPECT_EQ(runRegsvr({}), 2);
}

TEST(ComEventSink, HandsEveryEventToTheHandler)
{
    std::vector<std::pair<DISPID, QString>> seen;
    auto sink = EventSink::create([&](DISPID id, const DispParams& p) {
        // Each event keeps its dispatch id and its first argument as text, or an empty text when
        // there are no arguments.
        seen.emplace_back(id, p.cArgs ? variantToString(*argAt(p, 0)).value_or(QString()) : QString());
    });
    std::int16_t shift = 1;
    // A short of 1 passed by reference reaches the handler as the text "1".
    ASSERT_EQ(invoke(sink.get(), 5, DISPATCH_METHOD, {variantRef(&shift)}), S_OK);
    Variant text = variantBstr(QStringLiteral("1405/01/05"));
    ASSERT_EQ(invoke(sink.get(), 1, DISPATCH_METHOD, {text}), S_OK);
    VariantClear(&text);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(DISPID(5), QStringLiteral("1")));
    EXPECT_EQ(seen[1], std::make_pair(DISPID(1), QStringLiteral("1405/01/05")));
}
