#pragma once
// The settings store: named values in nested keys, each value a 32-bit number
// or a string. Keys are written as paths with '\' between the parts
// ("Software\Lexigrab\My Words"); the store decides how they are kept.
//
// Every operation reports failure through its result and never throws; the
// callers turn failures into the player-visible configuration messages.
#include <QString>

#include <cstdint>
#include <optional>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // True when the key holds at least one value or subkey.
    virtual bool keyExists(const QString& key) = 0;
    // Opens the key for writing, creating it when missing. False when the store
    // cannot be written.
    virtual bool createKey(const QString& key) = 0;

    // At most maxChars characters of the stored text; nothing when the value is
    // missing or is not text.
    virtual std::optional<QString> readString(const QString& key, const QString& name, int maxChars) = 0;
    // Nothing when the value is missing or is not a number.
    virtual std::optional<std::uint32_t> readNumber(const QString& key, const QString& name) = 0;

    virtual bool writeString(const QString& key, const QString& name, const QString& value) = 0;
    virtual bool writeNumber(const QString& key, const QString& name, std::uint32_t value) = 0;

    // Makes the writes so far permanent. False when they could not be saved;
    // the store then still reads them, and the next flush() tries again.
    virtual bool flush() = 0;

    // Why the last createKey() or flush() failed, naming the file and the
    // cause; empty when the store cannot tell.
    virtual QString lastError() const { return {}; }
};
