/*
 * Plays the game's sound cues through one QSoundEffect per cue, with separate switches for effects
 * and music. load() has to run first: it records which files exist and creates the effects, and
 * until then play() returns without doing anything. The active flag is kept apart from the effect,
 * so isActive() also works without an audio device. play() and stop() set it, and a handler
 * connected in load() clears it when a cue that does not loop ends.
 */
#include "SoundBoard.h"

#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace cubrix_ui {

using cubrix::SoundCue;

SoundBoard::SoundBoard(QString soundDir, Reporter report, QObject* parent)
    : QObject(parent), soundDir_(std::move(soundDir)), report_(std::move(report))
{}

SoundBoard::~SoundBoard()
{
    stopAll();
}

bool SoundBoard::isMusic(SoundCue cue)
{
    return cue == SoundCue::Intro || cue == SoundCue::MenuMusic || cue == SoundCue::GameMusic;
}

QString SoundBoard::fileName(SoundCue cue)
{
    switch (cue) {
    case SoundCue::Place: return QStringLiteral("Blep.wav");
    case SoundCue::Refused: return QStringLiteral("BadBlep.wav");
    case SoundCue::Combine: return QStringLiteral("Combine.wav");
    case SoundCue::Activate: return QStringLiteral("Activate.wav");
    case SoundCue::Explode: return QStringLiteral("Explode.wav");
    case SoundCue::NewLevel: return QStringLiteral("NewLevel.wav");
    case SoundCue::Intro: return QStringLiteral("Intro!.wav");
    case SoundCue::MenuMusic: return QStringLiteral("MenuMusic.wav");
    case SoundCue::GameMusic: return QStringLiteral("GameMusic.wav");
    }
    // Reached only by a value outside the cases; load() would then look up the bare directory,
    // which is not a file, and report it missing.
    return {};
}

void SoundBoard::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    audioDevice_ = !QMediaDevices::audioOutputs().isEmpty();
    auto open = [this](const QString& name, bool loop, bool* found) -> QSoundEffect* {
        const QString path = soundDir_ + QLatin1Char('/') + name;
        const QFileInfo info(path);
        *found = info.isFile() && info.isReadable();
        if (!*found) {
            if (report_)
                report_(QStringLiteral("Media not found."));
            return nullptr;
        }
        // The found flag is already set here, so without a device the cue still counts as
        // available and play() can mark it active.
        if (!audioDevice_)
            return nullptr;
        auto* effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        if (loop)
            effect->setLoopCount(QSoundEffect::Infinite);
        return effect;
    };
    for (int i = 0; i < cubrix::SoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        Player& p = players_[i];
        p.effect = open(fileName(cue), cue == SoundCue::MenuMusic || cue == SoundCue::GameMusic, &p.found);
        // Loops end only through stop(), which clears the flag itself, so the handler serves the
        // intro and the effects.
        if (p.effect && !(cue == SoundCue::MenuMusic || cue == SoundCue::GameMusic)) {
            connect(p.effect, &QSoundEffect::playingChanged, this, [this, i] {
                if (!players_[i].effect->isPlaying() && players_[i].effect->status() == QSoundEffect::Ready)
                    players_[i].active = false;
            });
        }
    }
    // Loaded with the effects; no cue plays it.
    bool shakeFound = false;
    shake_ = open(QStringLiteral("Shake.wav"), false, &shakeFound);
}

void SoundBoard::play(SoundCue cue)
{
    if (!(isMusic(cue) ? musicOn_ : soundOn_))
        return;
    Player& p = players_[static_cast<int>(cue)];
    if (!p.found)
        return;
    // Starting a cue restarts it from the beginning.
    if (p.effect) {
        p.effect->stop();
        p.effect->play();
    }
    // Set after the restart, because stopping a cue that is still playing can run the handler from
    // load(), which clears the flag.
    p.active = true;
}

void SoundBoard::stop(SoundCue cue)
{
    Player& p = players_[static_cast<int>(cue)];
    if (p.effect)
        p.effect->stop();
    p.active = false;
}

void SoundBoard::stopAll()
{
    for (int i = 0; i < cubrix::SoundCueCount; ++i)
        stop(static_cast<SoundCue>(i));
    if (shake_)
        shake_->stop();
}

void SoundBoard::setMusicOn(bool on)
{
    musicOn_ = on;
    // Switching on starts nothing; music returns with the next play() of a music cue.
    if (!on) {
        stop(SoundCue::Intro);
        stop(SoundCue::MenuMusic);
        stop(SoundCue::GameMusic);
    }
}

bool SoundBoard::isActive(SoundCue cue) const
{
    return players_[static_cast<int>(cue)].active;
}

bool SoundBoard::isAvailable(SoundCue cue) const
{
    return players_[static_cast<int>(cue)].found;
}

} // namespace cubrix_ui
