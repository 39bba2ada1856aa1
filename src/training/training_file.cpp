// SPDX-License-Identifier: GPL-3.0-or-later
// Training files: reading a file whole and cutting it into its lines.
#include "training/training_file.h"

#include "app/errors.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is made only when it is taken, so it is taken here.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeTrainingText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Only the first mark is one: a U+FEFF after it is text of the first
        // line, which a plain UTF-8 decoding would drop as another mark.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(bytes).sliced(3));
    }
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(bytes);
}

} // namespace

QStringList SplitTrainingText(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = DecodeTrainingText(nul < 0 ? bytes : bytes.left(nul));

    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QStringList ReadTrainingFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProgramError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ProgramError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return SplitTrainingText(bytes);
}

QString FileNameOfPath(const QString &path)
{
    const qsizetype cut = std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}
