// The check for a newer version of the program: one web page of the maker holds the newest version number
// ("2.10.0.345"), either as the whole page or, on a page longer than 100 characters, between "<body>" and
// "</body>". The download runs on a thread that the main window owns; its result comes back to the main
// thread by a queued call.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QObject;

namespace tav {

struct THttpLimits {
    long ConnectTimeoutMs = 5000;
    long TotalTimeoutMs = 15000;
    // Set from another thread, it ends the transfer at curl's next progress call (a failure).
    const std::atomic<bool> *Abort = nullptr;
};

// Initialises libcurl once for the process (the first call does it; later calls do nothing) and cleans it
// up when the returned guard of that first call goes; no transfer may run by then.
class THttpGlobal {
public:
    THttpGlobal();
    ~THttpGlobal();
    THttpGlobal(const THttpGlobal &) = delete;
    THttpGlobal &operator=(const THttpGlobal &) = delete;

private:
    bool FOwner = false;
};

// One GET of Url (http or https only, at most 3 redirects, body at most 64 KiB, gzip or deflate decoded).
// True with the body as UTF-8 text when a 2xx answer came back in time; false on any failure, never raises.
bool HttpGetString(const std::string &Url, std::string &Text, const THttpLimits &Limits = {});

struct TVersion {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    bool operator==(const TVersion &) const = default;
};

// Four parts separated by "."; a missing or empty part is 0 ("1.2" gives 1, 2, 0, 0). False when a part
// is not a whole number ("1.x", "1.2.3.4.5", "-1"); Version holds the parts read before it then.
bool ParseVersion(const std::string &Text, TVersion &Version);

// The version on the page at Url and its text; raises EOwnHandledError "Could not get version info from "
// + Url when the page cannot be read or understood.
TVersion FetchVersionInfo(const std::string &Url, std::string &Text, const THttpLimits &Limits = {});

// True when the page's version is newer than Current; NewText gets the page's text. A page that cannot be
// read or understood raises with RaiseErrors, else gives false.
bool IsNewerVersion(const std::string &Url, const TVersion &Current, std::string &NewText, bool RaiseErrors,
                    const THttpLimits &Limits = {});

// The newer version's text, or empty when CurrentVersionText is the newest.
std::string CheckForNewerVersion(const std::string &Url, const std::string &CurrentVersionText, bool RaiseErrors,
                                 const THttpLimits &Limits = {});

// The checks of one window, each on its own thread. Done runs on the main thread through Receiver's event
// queue, with the newer version's text (empty: none) and the error (empty: none); it does not run when
// Receiver is gone. The destructor ends every transfer (curl's progress call sees the abort) and joins.
class TVersionCheckThreads {
public:
    using TDone = std::function<void(const std::string &NewText, const std::string &Error)>;

    explicit TVersionCheckThreads(QObject *Receiver);
    ~TVersionCheckThreads();
    TVersionCheckThreads(const TVersionCheckThreads &) = delete;
    TVersionCheckThreads &operator=(const TVersionCheckThreads &) = delete;

    // Starts one check; Limits.Abort is replaced by the thread's own flag.
    void Start(std::string Url, std::string CurrentVersionText, bool RaiseErrors, TDone Done,
               THttpLimits Limits = {});
    // Ends every running check; their Done does not run.
    void AbortAll();

private:
    struct TJob;
    void JoinFinished();

    QObject *FReceiver;
    std::vector<std::unique_ptr<TJob>> FJobs;
};

} // namespace tav
