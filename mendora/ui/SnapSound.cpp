/*
 * Plays the snap click, creating the audio objects at the first Play that gets past the enabled
 * and file checks.
 */
#include "SnapSound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

CSnapSound::CSnapSound(QString path, QObject* parent) : QObject(parent), m_path(std::move(path))
{
    const QFileInfo info(m_path);
    m_available = info.isFile() && info.isReadable();
}

void CSnapSound::Play()
{
    if (!m_enabled)
        return;
    ++m_played;
    if (!m_available)
        return;
    if (!m_opened) {
        // Set before the device test, so a missing output is looked for only once and m_effect
        // then stays null.
        m_opened = true;
        if (QMediaDevices::audioOutputs().isEmpty())
            return;
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()));
        m_effect->setVolume(0.8f);
    }
    if (!m_effect)
        return;
    m_effect->stop();
    m_effect->play();
}
