/*
 * Decides what follows a finished try. JudgeTry lets ReadTransferFailure explain a transfer that
 * libcurl could not complete, and goes by the HTTP status when it did complete. Either way a
 * failure carries words and whether another try may help, and the number of tries made has the
 * last say. Nothing here waits or keeps state: the pause is handed back for the caller to observe.
 */
#include "platform/http/try_verdict.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstring>

namespace xav::http {
namespace {

using Kind = TryVerdict::Kind;

std::string WithDetail(std::string words, const std::string& detail) {
  if (!detail.empty()) words += " (" + detail + ")";
  return words;
}

std::string ConnectFailure(int os_errno) {
  switch (os_errno) {
    case ECONNREFUSED: return "connection refused";
    case EHOSTUNREACH: return "no route to host";
    case ENETUNREACH: return "network unreachable";
    case ETIMEDOUT: return "timed out connecting";
    case EACCES:
    case EPERM: return "connection not permitted";
    // No system error was recorded, so there is nothing more exact to say.
    case 0: return "could not connect";
    default: return std::string("could not connect (") + std::strerror(os_errno) + ")";
  }
}

// Exact multiples read as MiB, anything else as bytes: 16777216 gives "16 MiB", 1500000 gives
// "1500000 bytes".
std::string MebibytesText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// The failures that another try may mend, with the words of this one; the
// others are final. A connection that could not be made or broke off is
// worth another try; a name that is not found, a refused certificate or a
// body too large will be the same next time.
struct Reading {
  bool retry;
  std::string words;
};

Reading ReadTransferFailure(const TryEnd& end, const FetchSettings& settings) {
  switch (end.curl_code) {
    case CURLE_COULDNT_RESOLVE_HOST: return {false, "name not found"};
    case CURLE_COULDNT_RESOLVE_PROXY: return {false, "proxy name not found"};
    case CURLE_COULDNT_CONNECT: return {true, ConnectFailure(end.os_errno)};
    case CURLE_OPERATION_TIMEDOUT:
      // libcurl has one code for both timeouts. Before anything was sent, the connection was what
      // took too long, and another try may mend that; afterwards the request has used up its time
      // and the failure is final.
      if (!end.request_sent) {
        return {true, "timed out connecting after " + std::to_string(settings.connect_timeout.count()) + " s"};
      }
      return {false, "timed out after " + std::to_string(settings.request_timeout.count()) + " s"};
    case CURLE_RECV_ERROR:
      if (end.os_errno == ECONNRESET) return {true, "connection reset"};
      return {true, WithDetail("connection broken while receiving", end.detail)};
    case CURLE_SEND_ERROR: return {true, "connection reset while sending"};
    case CURLE_PARTIAL_FILE: return {true, "connection closed in the middle of the body"};
    case CURLE_GOT_NOTHING: return {true, "connection closed without an answer"};
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return {true, WithDetail("connection reset", end.detail)};
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      // KeepBody's refusal arrives as CURLE_WRITE_ERROR with body_too_large set.
      // CURLE_FILESIZE_EXCEEDED can come from the announced length, before KeepBody has seen a
      // byte, so the code alone is enough.
      if (end.body_too_large || end.curl_code == CURLE_FILESIZE_EXCEEDED) {
        return {false, "response too large (more than " + MebibytesText(settings.max_body_bytes) + ")"};
      }
      return {false, WithDetail("the body could not be kept", end.detail)};
    case CURLE_PEER_FAILED_VERIFICATION: return {false, WithDetail("certificate refused", end.detail)};
    case CURLE_SSL_CACERT_BADFILE: return {false, WithDetail("CA file cannot be read", end.detail)};
    case CURLE_SSL_CONNECT_ERROR: return {false, WithDetail("TLS handshake failed", end.detail)};
    case CURLE_BAD_CONTENT_ENCODING: return {false, "compressed body could not be unpacked"};
    case CURLE_UNSUPPORTED_PROTOCOL: return {false, WithDetail("unsupported protocol", end.detail)};
    case CURLE_URL_MALFORMAT: return {false, "malformed address"};
    case CURLE_TOO_MANY_REDIRECTS: return {false, "too many redirects"};
    case CURLE_WEIRD_SERVER_REPLY: return {false, "not an HTTP answer"};
    default: return {false, WithDetail(curl_easy_strerror(static_cast<CURLcode>(end.curl_code)), end.detail)};
  }
}

// Doubles once for each try after the first: with first_pause at 1000 ms, 1000 after try 1 and
// 2000 after try 2.
std::chrono::milliseconds Backoff(int tries, const FetchSettings& settings) {
  auto pause = settings.first_pause;
  for (int i = 1; i < tries; ++i) pause *= 2;
  return pause;
}

}  // namespace

TryVerdict JudgeTry(const TryEnd& end, int tries, const FetchSettings& settings) {
  bool retry = false;
  std::string words;
  std::chrono::milliseconds pause = Backoff(tries, settings);

  if (end.curl_code != CURLE_OK) {
    Reading reading = ReadTransferFailure(end, settings);
    retry = reading.retry;
    words = std::move(reading.words);
  } else if (end.status >= 200 && end.status < 300) {
    return {Kind::kSuccess, {}, {}};
  } else {
    words = "HTTP " + std::to_string(end.status);
    if (end.status == 429) {
      // Ends the request even when tries are left. With the default of 60 s, a wait of 60 is
      // honoured and one of 61 is a failure.
      if (end.retry_after_seconds > settings.longest_retry_after.count()) {
        return {Kind::kFailure,
                words + " (the service asks to wait " + std::to_string(end.retry_after_seconds) + " s)",
                {}};
      }
      retry = true;
      // Zero means that the service named no wait, so the doubled pause stands.
      if (end.retry_after_seconds > 0) pause = std::chrono::seconds(end.retry_after_seconds);
    } else {
      // Other statuses, such as 404, are final at the first try.
      retry = end.status >= 500 && end.status < 600;
    }
  }

  // With max_tries at 3, tries 1 and 2 may be repeated; the third becomes a failure with the words
  // of that try.
  if (retry && tries < settings.max_tries) return {Kind::kRetry, std::move(words), pause};
  return {Kind::kFailure, std::move(words), {}};
}

}  // namespace xav::http
