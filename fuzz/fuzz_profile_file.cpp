// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the settings file: whatever the file held, a written value reads back and every other line stays.
#include "components/profile_file.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <unistd.h>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

QString Trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlank(text.at(start)))
        ++start;
    while (end > start && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// What reading gives back for a written value: blanks (space, tab) off
// both ends, then one pair of enclosing quotes, then the length cap, which
// never leaves half of a surrogate pair behind.
QString ReadBackOf(const QString &value)
{
    QString expected = Trimmed(value);
    if (expected.size() >= 2 && (expected.front() == u'"' || expected.front() == u'\'')
        && expected.back() == expected.front())
        expected = expected.mid(1, expected.size() - 2);
    if (expected.size() > ProfileFile::MaxValueLength) {
        expected.truncate(ProfileFile::MaxValueLength);
        if (expected.back().isHighSurrogate())
            expected.chop(1);
    }
    return expected;
}

// A name the program could have written: one line, no blanks around it, and
// nothing that would make a key line a comment or a section header.
QString SectionOf(std::string bytes)
{
    QString name = QString::fromStdString(bytes);
    name.remove(u'\n').remove(u'\r').remove(u']');
    return Trimmed(name);
}

QString KeyOf(std::string bytes)
{
    QString name = QString::fromStdString(bytes);
    name.remove(u'\n').remove(u'\r').remove(u'=');
    name = Trimmed(name);
    if (name.isEmpty() || name.front() == u';' || name.front() == u'[')
        name.prepend(u'k');
    return name;
}

// The file's lines as text, decoded the way the header promises: UTF-16
// after its byte-order mark, UTF-8 after an optional mark, else
// Windows-1251; a line ends at CR LF, LF or a lone CR. *encoding tells which
// of "utf-16le", "utf-16be", "utf-8" and "windows-1251" it was.
QStringList LinesOf(QByteArray bytes, QString *encoding = nullptr)
{
    QString text;
    QString found;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        found = little ? QStringLiteral("utf-16le") : QStringLiteral("utf-16be");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        text = utf16(bytes.mid(2));
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = utf8(bytes);
        found = QStringLiteral("utf-8");
        if (utf8.hasError()) {
            QStringDecoder cp1251("windows-1251");
            text = cp1251(bytes);
            found = QStringLiteral("windows-1251");
        }
    }
    if (encoding)
        *encoding = found;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const bool empty = text.isEmpty();
    if (text.endsWith(u'\n'))
        text.chop(1);
    return empty ? QStringList() : text.split(u'\n');
}

bool Same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), path);
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (QDir(QStringLiteral("/dev/shm")).exists() && qEnvironmentVariableIsEmpty("TMPDIR"))
        qputenv("TMPDIR", "/dev/shm");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString section = SectionOf(input.ConsumeRandomLengthString(64));
    const QString key = KeyOf(input.ConsumeRandomLengthString(64));
    // A value is one line: neither break can be stored in it.
    QString value = QString::fromStdString(input.ConsumeRandomLengthString(512)).remove(u'\n').remove(u'\r');
    // Long values reach the length cap without needing huge inputs; a little
    // past the cap is enough, and cut between characters, not inside a pair.
    value = value.repeated(1 + input.ConsumeIntegralInRange(0, 2) * input.ConsumeIntegralInRange(0, 40));
    if (value.size() > ProfileFile::MaxValueLength + 64) {
        value.truncate(ProfileFile::MaxValueLength + 64);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    const QString otherSection = SectionOf(input.ConsumeRandomLengthString(64));
    const QString otherKey = KeyOf(input.ConsumeRandomLengthString(64));
    const QByteArray before = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    static const QString path = QDir(QDir::tempPath()).filePath(
        QStringLiteral("quillora-fuzz-%1.ini").arg(getpid()));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        FUZZ_CHECK(file.write(before) == before.size(), path);
    }

    ProfileFile profile(path);
    const QString marker = QStringLiteral("\x01missing");
    const QString otherBefore = profile.ReadString(otherSection, otherKey, marker);
    try {
        profile.WriteString(section, key, value);
    } catch (const ProfileWriteError &error) {
        FUZZ_CHECK(false, error.message());
    }

    const QString readBack = profile.ReadString(section, key, marker);
    FUZZ_CHECK(readBack == ReadBackOf(value), section + u'|' + key + u'|' + value + u'|' + readBack);
    if (!(Same(section, otherSection) && Same(key, otherKey)))
        FUZZ_CHECK(profile.ReadString(otherSection, otherKey, marker) == otherBefore, otherSection + u'|' + otherKey);

    // The rewritten file is UTF-8 and differs from the old one in at most the
    // key's line, or the key's line added, or a new section with its key.
    const QByteArray after = ReadAll(path);
    // QUILLORA_FUZZ_DEBUG=1 shows what a crash input wrote, in hex.
    static const bool debug = qEnvironmentVariableIsSet("QUILLORA_FUZZ_DEBUG");
    if (debug) {
        std::fprintf(stderr, "section [%s] key [%s] value [%s]\nbefore %s\nafter  %s\n",
                     section.toUtf8().toHex(' ').constData(), key.toUtf8().toHex(' ').constData(),
                     value.toUtf8().toHex(' ').constData(), before.toHex(' ').constData(),
                     after.toHex(' ').constData());
    }
    QString oldEncoding;
    QString newEncoding;
    const QStringList oldLines = LinesOf(before, &oldEncoding);
    const QStringList newLines = LinesOf(after, &newEncoding);
    // UTF-16 stays UTF-16 in the same byte order; anything else becomes UTF-8.
    if (oldEncoding.startsWith(QLatin1String("utf-16")))
        FUZZ_CHECK(newEncoding == oldEncoding, newEncoding);
    else
        FUZZ_CHECK(newEncoding == QLatin1String("utf-8"), QString::fromLatin1(after.toHex()));
    FUZZ_CHECK(after.startsWith("\xEF\xBB\xBF") == before.startsWith("\xEF\xBB\xBF"), path);
    qsizetype head = 0;
    while (head < oldLines.size() && head < newLines.size() && oldLines[head] == newLines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldLines.size() - head && tail < newLines.size() - head
           && oldLines[oldLines.size() - 1 - tail] == newLines[newLines.size() - 1 - tail])
        ++tail;
    const qsizetype removed = oldLines.size() - head - tail;
    const qsizetype added = newLines.size() - head - tail;
    FUZZ_CHECK(removed <= 1 && added <= 2 && added >= removed,
               QStringLiteral("%1 lines gone, %2 come").arg(removed).arg(added));
    return 0;
}
