#pragma once
// A ConversionView without a screen: it keeps Text1, the captions and the
// file list pattern, and logs every effect in order, so tests can check what
// a conversion showed and when. RecordingView (recording_view.h) adds the
// window's own effects to the same record.
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_view.h"

namespace xav::test {

struct ShownBox {
  std::string title;
  std::string text;
  bool beeped;         // a beep came right before it
  std::string detail;  // the failure's detail, for a failure box
};

// The recording of every effect of a conversion, over View (ConversionView
// or an interface that extends it).
template <class View>
class RecordingEffects : public View {
 public:
  void SetPointerBusy(bool busy) override { Log(busy ? "pointer busy" : "pointer default"); busy_ = busy; }
  void ShowActiveFile(std::string_view name) override {
    active_file = std::string(name);
    label1 = active_file;
    Log("active " + active_file);
  }
  void SetStatusCaption(std::string_view caption) override {
    status_caption = std::string(caption);
    Log("status '" + status_caption + "'");
  }
  void SetStatusVisible(bool visible) override {
    status_visible = visible;
    Log(visible ? "status shown" : "status hidden");
  }
  void ClearText() override { text.clear(); }
  void AppendText(std::string_view more) override { text.append(more); }
  std::size_t TextLength() const override { return text.size(); }
  void KeepTextTail(std::size_t count) override {
    if (text.size() > count) text.erase(0, text.size() - count);
  }
  void SetFileListPattern(std::string_view pattern) override {
    file_pattern = std::string(pattern);
    Log("pattern " + file_pattern);
  }
  void RefreshFileList() override { Log("refresh"); }
  void FocusExitButton() override { Log("focus exit"); }
  void Beep() override {
    Log("beep");
    beep_pending_ = true;
  }
  void ShowMessageBox(std::string_view title, std::string_view box_text) override {
    boxes.push_back({std::string(title), std::string(box_text), beep_pending_, {}});
    beep_pending_ = false;
    Log("box " + std::string(title));
  }
  void ShowFailureBox(std::string_view title, std::string_view box_text, const Failure& failure) override {
    ShowMessageBox(title, box_text);
    boxes.back().detail = failure.Detail();
  }
  void ShowTextTop() override { Log("text top"); }

  bool busy() const { return busy_; }

  std::vector<std::string> log;
  std::vector<ShownBox> boxes;
  std::string text = "Text1";
  std::string status_caption = "Converting...";
  bool status_visible = false;
  std::string active_file;
  std::string label1 = "Label1";
  std::string file_pattern = "*.*";

 protected:
  void Log(std::string entry) { log.push_back(std::move(entry)); }

 private:
  bool busy_ = false;
  bool beep_pending_ = false;
};

class RecordingConversionView final : public RecordingEffects<ConversionView> {};

}  // namespace xav::test
