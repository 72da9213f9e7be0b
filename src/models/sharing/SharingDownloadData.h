// How far the download and installation of the components for screen capture have come.
#pragma once

#include "models/Observer.h"

namespace CorvaneClient
{

enum class SharingDownloadState
{
    NotStarted = 0,
    Downloading = 1,
    Installing = 2,
    Finished = 3 // also after a failure, and when there was nothing to download
};

class CSharingDownloadData : public CObservable<>
{
public:
    SharingDownloadState GetDownloadState() const { return m_state; }
    void SetDownloadState(SharingDownloadState state) { SetIfChanged(m_state, state); }

private:
    SharingDownloadState m_state = SharingDownloadState::NotStarted;
};

using ISharingDownloadModel = const CSharingDownloadData;
using ISharingDownloadObserver = CObserver<CSharingDownloadData>;

} // namespace CorvaneClient
