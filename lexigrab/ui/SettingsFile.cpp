#include "SettingsFile.h"

#include "RecordFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// The lock QSettings takes for the same file, so that two running copies do
// not write it at once. A lock left by a copy that was killed is taken over.
QString lockName(const QString& path)
{
    return path + QStringLiteral(".lock");
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A section or key name: letters, digits, '_', '-' and '.' as they are, '/'
// as '\', every other character as %XX or %UXXXX.
void appendKey(QByteArray& out, QStringView key)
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
void appendQuoted(QByteArray& out, const QString& text)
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
        } else if (c < 0x20 || c == 0x7F || (escapeHexDigit && isHexDigit(c))) {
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

// A leading '@' marks a typed value; a text that starts with one doubles it.
QString plainText(const QString& text)
{
    return text.startsWith(u'@') ? u'@' + text : text;
}

void appendValue(QByteArray& out, const QVariant& value)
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
            appendQuoted(out, plainText(items[i]));
        }
        return;
    }
    case QMetaType::QByteArray:
        appendQuoted(out, QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + u')');
        return;
    default: appendQuoted(out, plainText(value.toString())); return;
    }
}

} // namespace

SettingsFile::Stamp SettingsFile::stampNow() const
{
    struct stat info {};
    Stamp stamp;
    if (::stat(QFile::encodeName(path_).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

bool SettingsFile::read(Values* values, QString* error)
{
    const Stamp stamp = stampNow();
    if (knownValid_ && stamp == known_) {
        *values = knownValues_;
        return true;
    }
    values->clear();
    if (QFileInfo::exists(path_)) {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read %1: %2.").arg(path_, file.errorString());
            return false;
        }
        file.close();
        const QSettings settings(path_, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            values->insert(key, settings.value(key));
    }
    known_ = stamp;
    knownValues_ = *values;
    knownValid_ = true;
    return true;
}

QByteArray SettingsFile::text(const Values& values)
{
    // Sections in the order of their names; keys without a group go to "General".
    QMap<QString, QList<QPair<QString, QVariant>>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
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
            appendKey(out, section.key());
        out += "]\n";
        for (const auto& [key, value] : section.value()) {
            appendKey(out, key);
            out += '=';
            appendValue(out, value);
            out += '\n';
        }
    }
    return out;
}

bool SettingsFile::update(const Values& changes, Values* written, QString* error)
{
    // A lock that cannot be had (a read-only folder, a copy that hangs) does not
    // stop the write: its own checks decide.
    QLockFile lock(lockName(path_));
    lock.tryLock(2000);
    Values values;
    // A file that is there but cannot be read is never written over.
    if (!read(&values, error))
        return false;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());
    if (!RecordFile::Write(path_, text(values), error))
        return false;
    known_ = stampNow();
    knownValues_ = values;
    knownValid_ = true;
    if (written)
        *written = std::move(values);
    return true;
}

void SettingsFile::removeLeftovers() const
{
    QLockFile lock(lockName(path_));
    if (lock.tryLock(0))
        RecordFile::RemoveLeftovers(path_);
}
