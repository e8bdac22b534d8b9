/*
 * Fetches a batch of HTTP requests side by side on one libcurl multi handle, on the caller's
 * thread. FetchAll builds a Batch, whose Run loop starts the transfers that are due, lets libcurl
 * move bytes into KeepBody, collects the ended tries, reports and waits. EndOf turns an ended try
 * into plain values, and from these JudgeTry sends the transfer back to waiting with a later start
 * or lets it end as a Result. libcurl holds the address of a started Transfer, so the vector of
 * transfers must keep its size. The requests and the settings are referred to by the batch, so
 * both must outlive it.
 */
#include "platform/http/curl_fetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/http/try_verdict.h"

namespace xav::http {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl's global set-up, once per process, before the first handle; its
// clean-up runs at exit.
void InitialiseCurlOnce() {
  struct Library {
    Library() {
      if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw std::runtime_error("libcurl could not be initialised");
      }
    }
    ~Library() { curl_global_cleanup(); }
  };
  // The first caller builds it while other threads wait. If the constructor throws, the object
  // counts as not built: the next call tries again, and no clean-up is registered.
  static const Library library;
}

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// One request of the batch across its tries.
struct Transfer {
  // A transfer goes from kWaiting to kRunning, then back to kWaiting for another try or on to
  // kDone. kWaiting covers both a request not yet sent and one that pauses between tries.
  enum class State { kWaiting, kRunning, kDone };

  const Request* request = nullptr;
  EasyHandle easy;
  State state = State::kWaiting;
  Clock::time_point start_at{};
  int tries = 0;
  std::string body;  // the current try's
  std::size_t max_body = 0;
  bool too_large = false;
  bool changed = false;  // bytes came, or it started or finished, since the last report
  // libcurl writes here while the handle is in use, so the array lives in the Transfer beside it.
  char error[CURL_ERROR_SIZE] = {};
};

// libcurl hands the body over in pieces; a body that would outgrow the
// limit stops the transfer (CURLE_WRITE_ERROR).
std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The body never exceeds max_body, so the subtraction cannot wrap, while adding the sizes first
  // could. With a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 101 stops
  // the transfer. libcurl hands over unpacked bytes, so a compressed body is measured by its
  // unpacked size.
  if (bytes > transfer->max_body - transfer->body.size()) {
    transfer->too_large = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  transfer->changed = true;
  return bytes;
}

// A refused option is a failure of the machinery, not of one request: it leaves FetchAll as an
// exception and ends the whole batch.
void Check(CURLcode code, const char* what) {
  if (code == CURLE_OUT_OF_MEMORY) throw std::bad_alloc();
  if (code != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl refused ") + what + ": " + curl_easy_strerror(code));
  }
}

void CheckMulti(CURLMcode code, const char* what) {
  if (code == CURLM_OUT_OF_MEMORY) throw std::bad_alloc();
  if (code != CURLM_OK) {
    throw std::runtime_error(std::string("libcurl's ") + what + " failed: " + curl_multi_strerror(code));
  }
}

// Needs a new or reset handle, and sets all the options again for each try. libcurl copies the
// strings given here, but keeps the bare pointers to the transfer and its error buffer.
void SetUp(Transfer& transfer, const FetchSettings& settings) {
  CURL* easy = transfer.easy.get();
  const std::string& url = transfer.request->url;
  Check(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()), "the address");
  Check(curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer), "its transfer");
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  Check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L), "no signals");
  Check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error), "an error buffer");
  Check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody), "the body's callback");
  Check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer), "the body");
  Check(curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.user_agent.c_str()), "the user agent");
  // An empty list accepts every encoding this libcurl can unpack.
  Check(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""), "the encodings");
  Check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connect_timeout.count())),
        "the connect timeout");
  // This limit covers the whole try, connecting included, so it also bounds the time the connect
  // timeout allows.
  Check(curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(settings.request_timeout.count())), "the timeout");
  // A Content-Length beyond the limit is refused before the body comes;
  // without one, KeepBody counts.
  Check(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.max_body_bytes)),
        "the size limit");
  // Only the web: an address given from outside cannot read a file or talk
  // to another kind of server, nor can a redirect.
  Check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), "the protocols");
  const bool secure = url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8);
  Check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https"), "the redirect protocols");
  Check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
  Check(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L), "the redirect limit");
  if (!settings.ca_file.empty()) {
    // The file named replaces the system's store, its directory included.
    Check(curl_easy_setopt(easy, CURLOPT_CAINFO, settings.ca_file.c_str()), "the CA file");
    Check(curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr), "the CA directory");
  }
}

// Must run before the handle is reset or freed, since libcurl keeps these values in it. A value
// libcurl cannot give leaves the default of TryEnd.
TryEnd EndOf(Transfer& transfer, CURLcode code) {
  CURL* easy = transfer.easy.get();
  TryEnd end;
  end.curl_code = code;
  long value = 0;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &value) == CURLE_OK) end.status = value;
  if (curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &value) == CURLE_OK) end.os_errno = static_cast<int>(value);
  // Nothing sent means that the try ended while still connecting; JudgeTry tells the two kinds of
  // timeout apart by this.
  if (curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &value) == CURLE_OK) end.request_sent = value > 0;
  curl_off_t retry_after = 0;
  if (curl_easy_getinfo(easy, CURLINFO_RETRY_AFTER, &retry_after) == CURLE_OK) {
    end.retry_after_seconds = static_cast<long>(retry_after);
  }
  end.body_too_large = transfer.too_large;
  end.detail = transfer.error;
  return end;
}

// The batch: its transfers, started as places free up and their pauses end.
class Batch {
 public:
  Batch(std::span<const Request> requests, const FetchSettings& settings)
      : settings_(settings), transfers_(requests.size()), results_(requests.size()), progress_(requests.size()) {
    multi_.reset(curl_multi_init());
    if (!multi_) throw std::bad_alloc();
    // At least one, because libcurl takes 0 as no limit at all; StartDue applies the same minimum.
    CheckMulti(curl_multi_setopt(multi_.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                                 static_cast<long>(std::max<std::size_t>(settings.max_parallel, 1))),
               "connection limit");
    for (std::size_t i = 0; i < requests.size(); ++i) {
      transfers_[i].request = &requests[i];
      transfers_[i].max_body = settings.max_body_bytes;
    }
  }

  // Matters when Run is left by an exception, for instance from the progress callback: handles
  // still under way must leave the multi handle before they are freed.
  ~Batch() {
    for (auto& transfer : transfers_) {
      if (transfer.state == Transfer::State::kRunning) {
        curl_multi_remove_handle(multi_.get(), transfer.easy.get());
      }
    }
  }

  std::vector<Result> Run(const ProgressCallback& progress) {
    while (true) {
      StartDue();
      if (running_ == 0 && !AnyWaiting()) break;
      int still_running = 0;
      // Does not block; KeepBody is called from in here. The loop goes by running_ instead of
      // still_running, because running_ falls only when CollectFinished has read the result.
      CheckMulti(curl_multi_perform(multi_.get(), &still_running), "transfer");
      CollectFinished();
      Report(progress);
      // Asked again after the report, so that the callback sees the last request finish and the
      // loop does not wait with nothing left to do.
      if (running_ == 0 && !AnyWaiting()) break;
      CheckMulti(curl_multi_poll(multi_.get(), nullptr, 0, WaitMilliseconds(), nullptr), "wait");
    }
    // Empties results_, so Run serves once per Batch.
    return std::move(results_);
  }

 private:
  bool AnyWaiting() const {
    return std::any_of(transfers_.begin(), transfers_.end(),
                       [](const Transfer& t) { return t.state == Transfer::State::kWaiting; });
  }

  // Goes through the batch in order and starts what is due while there are places. With 12
  // requests and max_parallel 10, the first ten start and two wait. A transfer pausing between
  // tries holds no place.
  void StartDue() {
    const auto now = Clock::now();
    for (auto& transfer : transfers_) {
      if (running_ >= std::max<std::size_t>(settings_.max_parallel, 1)) return;
      if (transfer.state != Transfer::State::kWaiting || transfer.start_at > now) continue;
      if (transfer.easy) {
        // Drops the options of the last try, which SetUp then sets anew.
        curl_easy_reset(transfer.easy.get());
      } else {
        transfer.easy.reset(curl_easy_init());
        if (!transfer.easy) throw std::bad_alloc();
      }
      transfer.body.clear();
      transfer.too_large = false;
      // libcurl may leave the buffer untouched, and text from an earlier try would then be shown
      // as the reason for this one.
      transfer.error[0] = '\0';
      SetUp(transfer, settings_);
      CheckMulti(curl_multi_add_handle(multi_.get(), transfer.easy.get()), "start");
      // Set only once the handle has been added, so the destructor removes no handle that never
      // got in.
      transfer.state = Transfer::State::kRunning;
      ++transfer.tries;
      transfer.changed = true;
      ++running_;
    }
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
      // Copied now, because the message is no longer valid once its handle is removed.
      const CURLcode code = message->data.result;
      const TryEnd end = EndOf(*transfer, code);
      // The handle must be out before StartDue can add it again for another try.
      curl_multi_remove_handle(multi_.get(), transfer->easy.get());
      --running_;
      transfer->changed = true;
      const TryVerdict verdict = JudgeTry(end, transfer->tries, settings_);
      if (verdict.kind == TryVerdict::Kind::kRetry) {
        // The body of a try that will be repeated is dropped; only the last try's body reaches the
        // Result.
        transfer->body.clear();
        transfer->state = Transfer::State::kWaiting;
        transfer->start_at = Clock::now() + verdict.pause;
        continue;
      }
      transfer->state = Transfer::State::kDone;
      // The transfer's position in the vector is its request's position in the batch, so results
      // keep that order whichever finishes first.
      Result& result = results_[static_cast<std::size_t>(transfer - transfers_.data())];
      result.ok = verdict.kind == TryVerdict::Kind::kSuccess;
      result.status = end.status;
      result.body = std::move(transfer->body);
      result.failure = verdict.words;
      result.tries = transfer->tries;
      // The handle is not needed again; its connection stays with the batch.
      transfer->easy.reset();
    }
  }

  // The flags are cleared even without a callback. A try sent back to waiting counts as a change
  // too, so the callback sees its body become empty again.
  void Report(const ProgressCallback& progress) {
    bool changed = false;
    for (auto& transfer : transfers_) {
      changed = changed || transfer.changed;
      transfer.changed = false;
    }
    if (!changed || !progress) return;
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
      const Transfer& transfer = transfers_[i];
      const bool done = transfer.state == Transfer::State::kDone;
      // A finished body has been moved into its Result, so it is viewed there. The views stay good
      // during the callback because libcurl adds bytes only in the next round.
      progress_[i] = {done ? std::string_view(results_[i].body) : std::string_view(transfer.body), transfer.tries,
                      done};
    }
    progress(progress_);
  }

  // Until libcurl wants to be called again or the next pause ends, but a
  // second at most, so that a lost wake-up costs little.
  int WaitMilliseconds() {
    long wait = 1000;
    // libcurl reports -1 when it has no timer set; the full second then stands.
    long curl_wait = -1;
    if (curl_multi_timeout(multi_.get(), &curl_wait) == CURLM_OK && curl_wait >= 0) {
      wait = std::min(wait, curl_wait);
    }
    const auto now = Clock::now();
    for (const auto& transfer : transfers_) {
      if (transfer.state != Transfer::State::kWaiting) continue;
      // Rounded up: 0.4 ms left becomes 1 ms, where rounding down would give 0 and wake the loop
      // before the pause is over.
      const auto until = std::chrono::ceil<std::chrono::milliseconds>(transfer.start_at - now);
      wait = std::min<long>(wait, std::max<long>(0, static_cast<long>(until.count())));
    }
    return static_cast<int>(wait);
  }

  const FetchSettings& settings_;
  // Declared before transfers_ and so destroyed after them: the easy handles go first, then the
  // multi handle.
  MultiHandle multi_;
  std::vector<Transfer> transfers_;
  std::vector<Result> results_;
  std::vector<RequestProgress> progress_;
  // How many transfers are in the multi handle, at most max_parallel (or one, when that is 0).
  std::size_t running_ = 0;
};

}  // namespace

CurlFetcher::CurlFetcher(FetchSettings settings) : settings_(std::move(settings)) { InitialiseCurlOnce(); }

// Connections are reused within a batch but not between calls, as each call has its own multi
// handle. An empty batch returns without calling progress.
std::vector<Result> CurlFetcher::FetchAll(std::span<const Request> requests, const ProgressCallback& progress) {
  if (requests.empty()) return {};
  Batch batch(requests, settings_);
  return batch.Run(progress);
}

}  // namespace xav::http
