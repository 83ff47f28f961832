#include "app/version_check.h"

#include <QMetaObject>
#include <QObject>

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <exception>

#include "foundation/exceptions.h"
#include "foundation/text.h"

namespace tav {

namespace {

constexpr std::size_t MaxBodyBytes = 64 * 1024;
constexpr std::size_t MaxRawVersionLength = 100; // characters

std::atomic<bool> HttpGlobalDone{false};

struct TTransfer {
    std::string Body;
    bool TooLarge = false;
    const std::atomic<bool> *Abort = nullptr;
};

size_t WriteBody(char *Data, size_t Size, size_t Count, void *User) {
    auto &transfer = *static_cast<TTransfer *>(User);
    const size_t bytes = Size * Count;
    if (transfer.Body.size() + bytes > MaxBodyBytes) {
        transfer.TooLarge = true;
        return 0; // ends the transfer with an error
    }
    transfer.Body.append(Data, bytes);
    return bytes;
}

int TransferProgress(void *User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto &transfer = *static_cast<const TTransfer *>(User);
    return transfer.Abort && transfer.Abort->load() ? 1 : 0;
}

struct TCurlHandle {
    CURL *Handle = curl_easy_init();
    ~TCurlHandle() {
        if (Handle) curl_easy_cleanup(Handle);
    }
};

std::string_view TrimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The part before the first ".", and the rest after it (empty without a ".").
std::string_view CutPart(std::string_view &rest) {
    const std::size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return part;
}

bool ParsePart(std::string_view text, int &value) {
    value = 0;
    if (text.empty()) return true;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

[[noreturn]] void RaiseNotUnderstood(const std::string &Url) {
    throw EOwnHandledError("Could not get version info from " + Url);
}

} // namespace

THttpGlobal::THttpGlobal() {
    if (HttpGlobalDone.exchange(true)) return;
    FOwner = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

THttpGlobal::~THttpGlobal() {
    if (FOwner) curl_global_cleanup();
}

bool HttpGetString(const std::string &Url, std::string &Text, const THttpLimits &Limits) {
    Text.clear();
    TCurlHandle curl;
    if (!curl.Handle) return false;
    TTransfer transfer;
    transfer.Abort = Limits.Abort;
    CURL *h = curl.Handle;
    curl_easy_setopt(h, CURLOPT_URL, Url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Limits.ConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Limits.TotalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, TransferProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (curl_easy_perform(h) != CURLE_OK || transfer.TooLarge) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return false;
    TTextEncoding encoding;
    if (!DecodeText(transfer.Body, Text, encoding)) Text = Cp1252ToUtf8(transfer.Body);
    return true;
}

bool ParseVersion(const std::string &Text, TVersion &Version) {
    Version = TVersion();
    std::string_view rest = Text;
    if (!ParsePart(CutPart(rest), Version.Major)) return false;
    if (!ParsePart(CutPart(rest), Version.Minor)) return false;
    if (!ParsePart(CutPart(rest), Version.Release)) return false;
    // The build is all that follows the third ".".
    return ParsePart(rest, Version.Build);
}

TVersion FetchVersionInfo(const std::string &Url, std::string &Text, const THttpLimits &Limits) {
    Text.clear();
    std::string page;
    if (!HttpGetString(Url, page, Limits)) RaiseNotUnderstood(Url);
    std::string_view taken = page;
    if (Utf8Length(page) > MaxRawVersionLength) {
        const std::size_t open = page.find("<body>");
        const std::size_t close = page.find("</body>");
        if (open != std::string::npos && close != std::string::npos && close >= open + 6)
            taken = std::string_view(page).substr(open + 6, close - open - 6);
    }
    // The length rule applies to the text as it came; the number itself may stand among blanks and line ends.
    if (taken.empty() || Utf8Length(taken) >= MaxRawVersionLength) RaiseNotUnderstood(Url);
    Text = std::string(TrimBlanks(taken));
    TVersion version;
    if (Text.empty() || !ParseVersion(Text, version)) {
        Text.clear();
        RaiseNotUnderstood(Url);
    }
    return version;
}

bool IsNewerVersion(const std::string &Url, const TVersion &Current, std::string &NewText, bool RaiseErrors,
                    const THttpLimits &Limits) {
    NewText.clear();
    TVersion page;
    try {
        page = FetchVersionInfo(Url, NewText, Limits);
    } catch (const Exception &error) {
        if (RaiseErrors) throw EOwnHandledError(error.Message());
        return false;
    }
    if (page.Major != Current.Major) return page.Major > Current.Major;
    if (page.Minor != Current.Minor) return page.Minor > Current.Minor;
    if (page.Release != Current.Release) return page.Release > Current.Release;
    return page.Build > Current.Build;
}

std::string CheckForNewerVersion(const std::string &Url, const std::string &CurrentVersionText, bool RaiseErrors,
                                 const THttpLimits &Limits) {
    TVersion current;
    ParseVersion(CurrentVersionText, current);
    std::string text;
    return IsNewerVersion(Url, current, text, RaiseErrors, Limits) ? text : std::string();
}

struct TVersionCheckThreads::TJob {
    std::shared_ptr<std::atomic<bool>> Abort = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> Finished{false};
    std::thread Thread;
};

TVersionCheckThreads::TVersionCheckThreads(QObject *Receiver) : FReceiver(Receiver) {}

TVersionCheckThreads::~TVersionCheckThreads() {
    AbortAll();
    for (const auto &job : FJobs)
        job->Thread.join();
}

void TVersionCheckThreads::Start(std::string Url, std::string CurrentVersionText, bool RaiseErrors, TDone Done,
                                 THttpLimits Limits) {
    JoinFinished();
    auto job = std::make_unique<TJob>();
    Limits.Abort = job->Abort.get();
    job->Thread = std::thread([receiver = FReceiver, abort = job->Abort, finished = &job->Finished,
                               url = std::move(Url), current = std::move(CurrentVersionText), RaiseErrors,
                               done = std::move(Done), Limits] {
        std::string text, error;
        try {
            text = CheckForNewerVersion(url, current, RaiseErrors, Limits);
        } catch (const std::exception &e) {
            error = e.what();
            if (error.empty()) error = "Could not get version info from " + url;
        }
        // The receiver outlives this thread (its owner joins it first); a queued call to a receiver
        // destroyed meanwhile is dropped by Qt.
        if (!abort->load())
            QMetaObject::invokeMethod(
                receiver,
                [abort, done, text, error] {
                    if (!abort->load()) done(text, error);
                },
                Qt::QueuedConnection);
        finished->store(true);
    });
    FJobs.push_back(std::move(job));
}

void TVersionCheckThreads::AbortAll() {
    for (const auto &job : FJobs)
        job->Abort->store(true);
}

void TVersionCheckThreads::JoinFinished() {
    std::erase_if(FJobs, [](const std::unique_ptr<TJob> &job) {
        if (!job->Finished.load()) return false;
        job->Thread.join();
        return true;
    });
}

} // namespace tav
