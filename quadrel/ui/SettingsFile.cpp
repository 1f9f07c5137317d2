#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

#include "RecordFile.h"

namespace SettingsFile {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// The lock QSettings takes for the same file, so that two running copies do
// not write it at once. A lock left by a copy that was killed is taken over.
QString LockName(const QString& path)
{
    return path + QStringLiteral(".lock");
}

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A section or key name: letters, digits, '_', '-' and '.' as they are, '/'
// as '\', every other character as %XX or %UXXXX.
void AppendKey(QByteArray& out, QStringView key)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            out += char(c);
        } else if (c == '/') {
            out += '\\';
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xF];
        }
    }
}

// A text in double quotes: '"' and '\' escaped, control characters as
// escapes, everything else as UTF-8. A "\x" escape takes every hex digit that
// follows it, so a hex digit right after one is escaped too.
void AppendQuoted(QByteArray& out, const QString& text)
{
    out += '"';
    QString plain;
    bool escapeHexDigit = false;
    auto flushPlain = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        const char* named = nullptr;
        switch (c) {
        case '\n': named = "\\n"; break;
        case '\r': named = "\\r"; break;
        case '\t': named = "\\t"; break;
        case '"': named = "\\\""; break;
        case '\\': named = "\\\\"; break;
        default: break;
        }
        if (named) {
            flushPlain();
            out += named;
            escapeHexDigit = false;
        } else if (c < 0x20 || c == 0x7F || (escapeHexDigit && IsHexDigit(c))) {
            flushPlain();
            out += "\\x";
            out += QByteArray::number(int(c), 16);
            escapeHexDigit = true;
        } else {
            plain += qc;
            escapeHexDigit = false;
        }
    }
    flushPlain();
    out += '"';
}

void AppendValue(QByteArray& out, const QVariant& value)
{
    if (!value.isValid()) {
        out += "@Invalid()";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: out += value.toString().toLatin1(); return;
    case QMetaType::QStringList: {
        const QStringList items = value.toStringList();
        if (items.isEmpty())
            out += "@Invalid()";
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += ", ";
            AppendQuoted(out, items[i].startsWith(QLatin1Char('@')) ? QLatin1Char('@') + items[i] : items[i]);
        }
        return;
    }
    case QMetaType::QByteArray:
        AppendQuoted(out, QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + QLatin1Char(')'));
        return;
    default: {
        // A leading '@' marks a typed value; a text starting with one doubles it.
        const QString text = value.toString();
        AppendQuoted(out, text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text);
        return;
    }
    }
}

} // namespace

Values Read(const QString& path)
{
    Values values;
    if (!QFileInfo::exists(path))
        return values;
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

QByteArray Text(const Values& values)
{
    // Sections in the order of their names; keys without a group go to "General".
    QMap<QString, QList<QPair<QString, QVariant>>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section].append({it.key().mid(slash + 1), it.value()});
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!out.isEmpty())
            out += '\n';
        out += '[';
        if (section.key().isEmpty())
            out += "General";
        else if (section.key().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            out += '%' + section.key().toLatin1();
        else
            AppendKey(out, section.key());
        out += "]\n";
        for (const auto& [key, value] : section.value()) {
            AppendKey(out, key);
            out += '=';
            AppendValue(out, value);
            out += '\n';
        }
    }
    return out;
}

bool Update(const QString& path, const Values& changes, QString* error)
{
    // A lock that cannot be had (a read-only folder, a copy that hangs) does
    // not stop the write: its own checks decide.
    QLockFile lock(LockName(path));
    lock.tryLock(2000);
    // A file that is there but cannot be read is never written over.
    QFile current(path);
    if (current.exists() && !current.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2.").arg(path, current.errorString());
        return false;
    }
    current.close();
    Values values = Read(path);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());
    return RecordFile::Write(path, Text(values), error);
}

void RemoveLeftovers(const QString& path)
{
    QLockFile lock(LockName(path));
    if (lock.tryLock(0))
        RecordFile::RemoveLeftovers(path);
}

} // namespace SettingsFile
