// The game's sound cues on Qt Multimedia: one player per cue, effects gated by
// "Play Sound", the intro and the two music loops by "Play Music". Without an
// audio device the players stay silent and the game runs on.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include <cubrix/Outlets.h>
#include <cubrix/SoundCue.h>

class QSoundEffect;

namespace cubrix_ui {

class SoundBoard : public QObject, public cubrix::SoundOutlet {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString&)>;

    // soundDir holds the wave files; report shows "Media not found." for each
    // file that is missing.
    SoundBoard(QString soundDir, Reporter report, QObject* parent = nullptr);
    ~SoundBoard() override;

    // Checks every file and, when the machine has an audio output, creates the
    // players and starts loading them (once). Without an output the cues keep
    // their on/off state but make no sound.
    void load();
    bool loaded() const { return loaded_; }

    void play(cubrix::SoundCue cue) override;
    void stop(cubrix::SoundCue cue) override;
    void stopAll();

    bool soundOn() const { return soundOn_; }
    bool musicOn() const { return musicOn_; }
    void setSoundOn(bool on) { soundOn_ = on; }
    // Switching music off stops the intro and both loops at once.
    void setMusicOn(bool on);

    // True while a cue is meant to be heard: started, not stopped, and for cues
    // played once, not yet finished.
    bool isActive(cubrix::SoundCue cue) const;
    // True when the cue's file was found at load time.
    bool isAvailable(cubrix::SoundCue cue) const;

    static bool isMusic(cubrix::SoundCue cue);
    static QString fileName(cubrix::SoundCue cue);

private:
    struct Player {
        bool found = false;             // the file exists
        QSoundEffect* effect = nullptr; // none without an audio device
        bool active = false;
    };
    QString soundDir_;
    Reporter report_;
    std::array<Player, cubrix::SoundCueCount> players_{};
    QSoundEffect* shake_ = nullptr;
    bool audioDevice_ = false;
    bool loaded_ = false;
    bool soundOn_ = true;
    bool musicOn_ = true;
};

} // namespace cubrix_ui
