#pragma once
// The click of a piece snapping home. The sound file is checked when the
// program starts; the audio output is opened only at the first click, so a
// player who never snaps a piece (or has no audio device) pays nothing for it.

#include <QObject>
#include <QString>

class QSoundEffect;

class CSnapSound : public QObject {
    Q_OBJECT

public:
    explicit CSnapSound(QString path, QObject* parent = nullptr);

    // Whether the sound file exists and can be read.
    bool Available() const { return m_available; }
    const QString& Path() const { return m_path; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool Enabled() const { return m_enabled; }
    // Plays the click (restarting it when it is still sounding); does nothing
    // when turned off, without the file or without an audio device. Counts the
    // clicks asked for while on.
    void Play();
    int Played() const { return m_played; }

private:
    QString m_path;
    bool m_available = false;
    bool m_enabled = true;
    bool m_opened = false;
    QSoundEffect* m_effect = nullptr;
    int m_played = 0;
};
