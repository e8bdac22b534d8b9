#pragma once
// A view without a screen that records what happened: the text box's text
// and the active file as the window would hold them (TextKeepingView), the
// boxes shown, and every other event in order in a log, so tests can check
// what a conversion or a handler showed and when. How the window shows
// each event on its controls is the window's own tests' business.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/text_keeping_view.h"

namespace xav::test {

struct ShownBox {
  std::string title;
  std::string text;
  bool beeped;         // a beep came first
  std::string detail;  // the failure's detail, for a box that reports one
};

class RecordingView final : public TextKeepingView {
 public:
  RecordingView() = default;
  RecordingView(const RecordingView&) = delete;  // text refers to this view's own text
  RecordingView& operator=(const RecordingView&) = delete;

  void ConversionRequested() override { Log("requested"); }
  void ConvertingUnguarded(std::string_view why) override { Log("unguarded " + std::string(why)); }
  void ConversionStarted(std::string_view capture_file_name) override {
    TextKeepingView::ConversionStarted(capture_file_name);
    Log("started " + std::string(capture_file_name));
  }
  void StepStarted(ConversionStep step) override {
    switch (step) {
      case ConversionStep::kDecoding: return Log("decoding");
      case ConversionStep::kScanning: return Log("scanning");
      case ConversionStep::kUpdating: return Log("updating");
    }
  }
  void MessageShown(const Message& message) override {
    boxes.push_back({std::string(message.title), std::string(message.text), message.beep,
                     message.failure ? message.failure->Detail() : std::string()});
    if (message.beep) Log("beep");
    Log("box " + std::string(message.title));
  }
  void SummaryShown(std::string_view summary) override {
    TextKeepingView::SummaryShown(summary);
    Log("summary");
  }
  void ConversionEnded(ConversionOutcome outcome) override {
    switch (outcome) {
      case ConversionOutcome::kCompleted: return Log("ended completed");
      case ConversionOutcome::kLineLimit: return Log("ended at the line limit");
      case ConversionOutcome::kFailed: return Log("ended failed");
      case ConversionOutcome::kBusy: return Log("ended busy");
    }
  }
  void CaptureLoadStarted() override {
    TextKeepingView::CaptureLoadStarted();
    Log("load started");
  }
  void CaptureLoaded(std::string_view capture_file_name) override {
    TextKeepingView::CaptureLoaded(capture_file_name);
    Log("loaded " + std::string(capture_file_name));
  }
  void FileViewStarted() override {
    TextKeepingView::FileViewStarted();
    Log("view started");
  }
  void FileViewEnded(std::optional<std::string_view> shown) override {
    TextKeepingView::FileViewEnded(shown);
    Log(shown ? "view ended " + std::string(*shown) : "view ended unshown");
  }
  void PrintStarted() override { Log("print started"); }
  void PrintEnded() override { Log("print ended"); }
  std::optional<std::string> SelectedFileName() const override { return selected; }
  void Unload() override {
    unloaded = true;
    Log("unload");
  }

  // What the text box holds; a test may set it to start from.
  std::string& text = text_;
  std::vector<std::string> log;
  std::vector<ShownBox> boxes;
  std::optional<std::string> selected;  // the file list's selection
  bool unloaded = false;

 private:
  void Log(std::string entry) { log.push_back(std::move(entry)); }
};

}  // namespace xav::test
