// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file against the system's own private-profile functions: the same bytes, the same reads and writes, the same answers.
//
// Every case gives both sides a copy of the same bytes: the system's functions
// (GetPrivateProfileStringA / WritePrivateProfileStringA, Windows-1251 code page)
// one copy, ProfileFile the other. Reads must agree; after writes, what each side
// then reads from its own copy must agree (the layout may differ). Where this
// program departs from the system on purpose, the expected difference is listed
// below with its reason, so that any other difference fails.
#include "components/profile_file.h"
#include "training/cp1251.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <functional>

namespace {

// The buffer the program's settings component reads into: a value is cut to 2047
// characters, by the system as by ProfileFile.
constexpr DWORD kBufferSize = 2048;
const QByteArray kMissing("\x01missing");

struct Op {
    enum Kind { Read, Write } kind;
    QString section;
    QString key;
    QString value;  // Write only
};

struct Case {
    QString name;
    QByteArray bytes;
    bool fileExists = true;
    QList<Op> ops;
};

Op R(const QString &section, const QString &key)
{
    return {Op::Read, section, key, {}};
}

Op W(const QString &section, const QString &key, const QString &value)
{
    return {Op::Write, section, key, value};
}

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}

bool IsAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// One read on which the two sides disagreed.
struct Difference {
    QByteArray fileBytes; // the file the two sides started from
    const Op &op;
    QByteArray system;  // what the system's function gave, in the code page
    QString own;        // what ProfileFile gave
    bool wroteNonAscii; // a write before it put letters beyond ASCII into the files
};

// Where this program departs from the system's functions on purpose, or where Wine's
// functions are known to differ from Windows' own: each difference a read may show,
// with its reason. A difference not listed here fails the test.
struct Departure {
    const char *reason;
    std::function<bool(const Difference &)> applies;
};

const QList<Departure> &Departures()
{
    static const QList<Departure> list = {
        {"The program writes its settings file as UTF-8 and reads a file that is valid UTF-8 as "
         "such; the system's functions read the same bytes in the code page.",
         [](const Difference &d) {
             if (d.wroteNonAscii || IsAscii(d.fileBytes) || !IsValidUtf8(d.fileBytes))
                 return false;
             // A value is the same text; a Russian name is not found by its code-page bytes.
             return d.own == QString::fromUtf8(d.system)
                    || ((!IsAscii(d.op.section) || !IsAscii(d.op.key)) && d.system == kMissing);
         }},
        {"Wine's functions match names without regard to letter case for Latin letters only, "
         "so a Russian name spelt in another case is not found; Windows, like the program, "
         "ignores case in Russian names too.",
         [](const Difference &d) {
             return !IsValidUtf8(d.fileBytes) && (!IsAscii(d.op.section) || !IsAscii(d.op.key))
                    && d.system == kMissing
                    && d.own != QString::fromLatin1(kMissing);
         }},
    };
    return list;
}

class Runner
{
public:
    explicit Runner(const QString &folder) : m_folder(folder) {}

    // Runs one case on both sides; returns the first disagreement that no departure
    // explains, or an empty text.
    QString Run(const Case &c)
    {
        ++m_count;
        const QString systemPath = m_folder + QStringLiteral("/sys-%1.ini").arg(m_count);
        const QString ownPath = m_folder + QStringLiteral("/own-%1.ini").arg(m_count);
        if (c.fileExists) {
            Write(systemPath, c.bytes);
            Write(ownPath, c.bytes);
        }
        bool wroteNonAscii = false;
        for (const Op &op : c.ops) {
            if (op.kind == Op::Write) {
                const QString systemError = SystemWrite(systemPath, op);
                QString ownError;
                try {
                    ProfileFile(ownPath).WriteString(op.section, op.key, op.value);
                } catch (const ProfileWriteError &e) {
                    ownError = e.message();
                }
                if (systemError.isEmpty() != ownError.isEmpty())
                    return QStringLiteral("write [%1] %2=%3: system %4, ours %5")
                        .arg(op.section, op.key, op.value, systemError.isEmpty() ? "wrote" : systemError,
                             ownError.isEmpty() ? "wrote" : ownError);
                wroteNonAscii = wroteNonAscii || !IsAscii(op.value) || !IsAscii(op.section)
                                || !IsAscii(op.key);
                continue;
            }
            const QString own = ProfileFile(ownPath).ReadString(op.section, op.key, QString::fromLatin1(kMissing));
            const QString difference =
                Compare(c.bytes, op, SystemRead(systemPath, op), own, wroteNonAscii, QStringLiteral("read"));
            if (!difference.isEmpty())
                return difference;
        }
        // The file the program wrote reads the same to the system's functions.
        if (!QFile::exists(ownPath))
            return QString();
        const QByteArray written = ReadAll(ownPath);
        for (const Op &op : c.ops) {
            if (op.kind != Op::Read)
                continue;
            const QString own = ProfileFile(ownPath).ReadString(op.section, op.key, QString::fromLatin1(kMissing));
            const QString difference = Compare(written, op, SystemRead(ownPath, op), own, false,
                                               QStringLiteral("system reading our file:"));
            if (!difference.isEmpty())
                return difference;
        }
        return QString();
    }

    int Cases() const { return m_count; }
    int Reads() const { return m_reads; }
    const QMap<QString, int> &Explained() const { return m_explained; }

private:
    QString Compare(const QByteArray &fileBytes, const Op &op, const QByteArray &system, const QString &own,
                    bool wroteNonAscii, const QString &what)
    {
        ++m_reads;
        if (FromCp1251(system) == own)
            return QString();
        const Difference difference{fileBytes, op, system, own, wroteNonAscii};
        for (const Departure &departure : Departures()) {
            if (departure.applies(difference)) {
                ++m_explained[departure.reason];
                return QString();
            }
        }
        return QStringLiteral("%1 [%2] %3: system \"%4\", ours \"%5\"")
            .arg(what, op.section, op.key, Shown(FromCp1251(system)), Shown(own));
    }

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QByteArray Native(const QString &path)
    {
        return ToCp1251(QDir::toNativeSeparators(path));
    }

    static QByteArray SystemRead(const QString &path, const Op &op)
    {
        QByteArray buffer(kBufferSize, '\0');
        const DWORD length = GetPrivateProfileStringA(ToCp1251(op.section).constData(), ToCp1251(op.key).constData(),
                                                      kMissing.constData(), buffer.data(), kBufferSize,
                                                      Native(path).constData());
        buffer.truncate(length);
        return buffer;
    }

    static QString SystemWrite(const QString &path, const Op &op)
    {
        const BOOL ok = WritePrivateProfileStringA(ToCp1251(op.section).constData(), ToCp1251(op.key).constData(),
                                                   ToCp1251(op.value).constData(), Native(path).constData());
        return ok ? QString() : QStringLiteral("error %1").arg(GetLastError());
    }

    // Shown as escapes, so that the log reads the same in any code page.
    static QString Shown(const QString &text)
    {
        QString shown;
        for (const QChar c : text.left(60)) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
                shown += c;
            else
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        return text.size() > 60 ? shown + QStringLiteral("...(%1 characters)").arg(text.size()) : shown;
    }

    QString m_folder;
    int m_count = 0;
    int m_reads = 0;
    QMap<QString, int> m_explained;
};

// A small file of the shapes settings files take, and operations on it.
Case RandomCase(QRandomGenerator &random, int n)
{
    static const char *const sections[] = {"S", "s", "T", "NO.TIMER", "Ж"};
    static const char *const keys[] = {"K", "k", "L", "Key.Two", "Ж"};
    static const char *const values[] = {"", "v", " v ", "\"q\"", "'q'", "a=b", "Д", "x y", "\t1\t", "\"", "0"};
    static const char *const breaks[] = {"\r\n", "\n", "\r"};
    const auto pick = [&random](const auto &list) {
        return QString::fromUtf8(list[random.bounded(int(std::size(list)))]);
    };
    QString text;
    const int lines = random.bounded(1, 9);
    for (int i = 0; i < lines; ++i) {
        switch (random.bounded(6)) {
        case 0:
            text += QStringLiteral("[%1]").arg(pick(sections));
            break;
        case 1:
            text += QStringLiteral(" [ %1 ] ").arg(pick(sections));
            break;
        case 2:
        case 3:
            text += pick(keys) + u'=' + pick(values);
            break;
        case 4:
            text += QStringLiteral("  %1 =%2").arg(pick(keys), pick(values));
            break;
        default:
            text += random.bounded(2) ? QString() : QStringLiteral("junk line");
            break;
        }
        if (i + 1 < lines || random.bounded(2))
            text += pick(breaks);
    }
    Case c;
    c.name = QStringLiteral("random %1").arg(n);
    c.bytes = ToCp1251(text);
    const int ops = random.bounded(1, 5);
    for (int i = 0; i < ops; ++i) {
        if (random.bounded(3) == 0)
            c.ops << W(pick(sections), pick(keys), pick(values).trimmed());
        else
            c.ops << R(pick(sections), pick(keys));
    }
    // Every key of every section is read at the end.
    for (const char *section : sections)
        for (const char *key : keys)
            c.ops << R(QString::fromUtf8(section), QString::fromUtf8(key));
    return c;
}

QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestProfileReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The comparison means something only with the code page Russian-language
        // systems use; the test's environment asks Wine for it.
        QCOMPARE(GetACP(), UINT(1251));
        QVERIFY(m_dir.isValid());
    }

    void sameAsTheSystem_data()
    {
        QTest::addColumn<Case>("c");
        const QString longValue(5000, u'x');
        const QList<Case> cases = {
            {"plain", "[S]\r\nK=v\r\n", true, {R("S", "K"), R("S", "L"), R("T", "K")}},
            {"names in other case", "[font]\r\nbold=1\r\n", true, {R("FONT", "Bold"), R("Font", "BOLD")}},
            {"blanks and tabs", " [ S ] \r\n \t K \t = \t v w \t \r\n", true, {R("S", "K")}},
            {"double quotes", "[S]\r\nK=\" a \"\r\nL=\"x\r\nM=\"\"\r\n", true, {R("S", "K"), R("S", "L"), R("S", "M")}},
            {"single quotes", "[S]\r\nK=' a '\r\nL='x\"\r\n", true, {R("S", "K"), R("S", "L")}},
            {"empty values", "[S]\r\nK=\r\nL=   \r\n", true, {R("S", "K"), R("S", "L")}},
            {"key without equals sign", "[S]\r\nK\r\nL=1\r\n", true, {R("S", "K"), R("S", "L")}},
            {"duplicate keys", "[S]\r\nK=1\r\nK=2\r\n", true, {R("S", "K"), W("S", "K", "3"), R("S", "K")}},
            {"duplicate sections", "[S]\r\nK=1\r\n[T]\r\nL=2\r\n[S]\r\nK=3\r\nM=4\r\n", true,
             {R("S", "K"), R("S", "M"), W("S", "M", "5"), R("S", "M"), R("S", "K")}},
            {"value of 2047", "[S]\r\nK=" + QByteArray(2047, 'a') + "\r\n", true, {R("S", "K")}},
            {"value of 2048", "[S]\r\nK=" + QByteArray(2048, 'a') + "\r\n", true, {R("S", "K")}},
            {"value of 5000", "[S]\r\nK=" + QByteArray(5000, 'a') + "\r\n", true,
             {R("S", "K"), W("S", "L", longValue), R("S", "L")}},
            {"LF", "[S]\nK=1\nL=2\n", true, {R("S", "K"), R("S", "L"), W("S", "K", "9"), R("S", "K"), R("S", "L")}},
            {"lone CR", "[S]\rKey=V\r", true, {R("S", "Key")}},
            {"lone CR among CR LF", "[S]\r\nK1=1\rK2=2\r\n", true, {R("S", "K1"), R("S", "K2")}},
            {"lone CR, a key rewritten", "[S]\rKey=old\rB=2\r", true,
             {W("S", "Key", "new"), R("S", "Key"), R("S", "B")}},
            {"lone CR after CR LF, a key rewritten", "[S]\r\nKey=\r", true, {W("S", "Key", "v"), R("S", "Key")}},
            {"no final break", "[S]\r\nK=1", true, {R("S", "K"), W("S", "L", "2"), R("S", "K"), R("S", "L")}},
            {"empty file", "", true, {R("S", "K"), W("S", "K", "1"), R("S", "K")}},
            {"missing file", "", false, {R("S", "K"), W("S", "K", "1"), R("S", "K")}},
            {"write to an existing key", "[A]\r\nK=1\r\nL=2\r\n[B]\r\nK=3\r\n", true,
             {W("A", "K", "9"), R("A", "K"), R("A", "L"), R("B", "K")}},
            {"write a new key", "[A]\r\nK=1\r\n\r\n[B]\r\nX=2\r\n", true,
             {W("A", "L", "5"), R("A", "L"), R("A", "K"), R("B", "X")}},
            {"write a new section", "[A]\r\nK=1\r\n", true, {W("B", "K", "2"), R("B", "K"), R("A", "K")}},
            {"Windows-1251 letters", "[S]\r\nK=\xC4\xE0\r\n", true,
             {R("S", "K"), W("S", "K", QStringLiteral("Ёж")), R("S", "K")}},
            {"Russian names", "[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n\xCA\xEB\xFE\xF7=1\r\n", true,
             {R(QStringLiteral("Раздел"), QStringLiteral("Ключ")), R(QStringLiteral("раздел"), QStringLiteral("КЛЮЧ"))}},
            {"UTF-16", Utf16Le(QStringLiteral("[S]\r\nK=Д\r\nL=2\r\n")), true,
             {R("S", "K"), W("S", "L", "3"), R("S", "L"), R("S", "K"), W("T", "M", QStringLiteral("ё")), R("T", "M")}},
            {"UTF-8, as the program writes", QStringLiteral("[S]\r\nK=Да\r\nL=1\r\n").toUtf8(), true,
             {R("S", "K"), R("S", "L"), W("S", "L", "2"), R("S", "L")}},
            {"byte-order mark of UTF-8", "\xEF\xBB\xBF[S]\r\nK=1\r\n", true, {R("S", "K"), W("S", "K", "2"), R("S", "K")}},
        };
        for (const Case &c : cases)
            QTest::newRow(qPrintable(c.name)) << c;

        QRandomGenerator random(20261216);
        for (int n = 1; n <= 400; ++n) {
            const Case c = RandomCase(random, n);
            QTest::newRow(qPrintable(c.name)) << c;
        }
    }

    void sameAsTheSystem()
    {
        QFETCH(Case, c);
        const QString difference = m_runner.Run(c);
        if (!difference.isEmpty())
            QFAIL(qPrintable(difference + QStringLiteral("\nfile: ") + QString::fromLatin1(c.bytes.toHex(' '))));
    }

    void cleanupTestCase()
    {
        qInfo("%d cases, %d reads compared", m_runner.Cases(), m_runner.Reads());
        for (auto it = m_runner.Explained().cbegin(); it != m_runner.Explained().cend(); ++it)
            qInfo("%d reads differ as expected: %s", it.value(), qPrintable(it.key()));
    }

private:
    QTemporaryDir m_dir;
    Runner m_runner{m_dir.path()};
};

QTEST_GUILESS_MAIN(TestProfileReference)
#include "test_profile_reference_windows.moc"
