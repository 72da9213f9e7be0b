// The asynchronous POST request that carries the tunnel's texts, one exchange after another.
//
// The send thread calls Send, the receive thread ReadAnswer; the destructor runs when neither does. WinInet goes on
// using the buffers of an unfinished call after the handle is closed, so they live in a block that its status callback
// frees last of all. After an exchange that ended without an answer the object is of no more use.
#pragma once

#include "libSecureSockets/WinInet.h"

#include <functional>
#include <memory>

namespace libSecureSockets
{

class CWinInetRequest
{
public:
    // `onProgress` says that ReadAnswer has work. It comes on any thread, but not after the destructor. A null or bad
    // `connection` makes every Send fail.
    CWinInetRequest(HINTERNET connection, std::function<void()> onProgress);
    ~CWinInetRequest();

    bool Send(std::string text);

    enum class Progress
    {
        Waiting,
        Answered, // TakeAnswer has the body.
        NoAnswer,
    };
    // Reads what has arrived. Never blocks, and reports the end of an exchange once.
    Progress ReadAnswer();
    std::string TakeAnswer();

private:
    enum class Phase;
    struct Shared;

    static void CALLBACK InternetStatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, void* information,
                                                DWORD length);
    bool AcceptHeaders();
    void StartRead();
    Progress Finish(bool answered);

    std::shared_ptr<Shared> m_shared;
    CInternetHandle m_request;
    std::string m_answer;
    DWORD m_contentLength = 0;
};

} // namespace libSecureSockets
