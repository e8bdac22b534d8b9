#pragma once
// libcups, loaded when printing first needs it instead of at start-up: the
// library and the thirty-odd libraries it brings (TLS, Kerberos, service
// discovery ...) cost every start of the window time and memory, and most
// sessions never print. Its headers give the types and constants; every
// function of it that the program calls is reached through the table
// below, resolved once from the loaded library.
#include <cups/cups.h>

#include <string>

namespace xav {

// The libcups functions in use, each with the type its header declares.
struct CupsFunctions {
  // Finding and reaching the scheduler.
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::cupsSetServer) cupsSetServer = nullptr;
  decltype(&::ippPort) ippPort = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2 = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
  // The queues and their drivers.
  decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
  decltype(&::cupsGetOption) cupsGetOption = nullptr;
  decltype(&::cupsGetFd) cupsGetFd = nullptr;
  // Jobs.
  decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
  decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
  decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
  decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
};

// The functions of the library of that name (a file name that the dynamic
// loader looks up, or a path), loaded and resolved at the first call that
// succeeds and kept from then on: a loaded libcups stays in the process,
// since it leaves thread keys and exit handlers behind. Nothing when the
// library cannot be loaded or lacks any of the functions; the next call
// tries again, so a library installed meanwhile is found. why, when given,
// then says what was missing.
const CupsFunctions* LoadCupsLibrary(const std::string& name, std::string* why = nullptr);

}  // namespace xav
