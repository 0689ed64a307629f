#pragma once
// Feedback: a type chosen from the back end's list and 30 to 200 characters of opinion, both
// posted to "app/Feedback/get_opiniontype".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "screenparts/RootVC.h"

namespace account {

class FeedBackModel;

class FeedBackVC : public screenparts::RootVC, public ui::TextViewDelegate {
 public:
  void viewDidLoad() override;

  // The type row: asks for the types, then shows them in an action sheet.
  void functionOfOpinion(ui::Button* sender);
  void sendRequestData();
  void createFeedBackView();
  // Submission.
  void submitFeedbackBtnClick();
  void leaveEditMode();
  void keepFeedBackInformation();
  void makePhoneCall(ui::Button* sender);

  void textViewDidChange(ui::TextView& textView) override;
  void textViewDidBeginEditing(ui::TextView&) override {}
  bool shouldChangeTextInRange(ui::TextView& textView, size_t location, size_t length,
                               const std::string& replacement) override;
  void textViewDidEndEditing(ui::TextView& textView) override;

  std::shared_ptr<ui::TextView> funationTextView() const { return funationTextView_.lock(); }
  std::shared_ptr<ui::Button> submitFeedbackBtn() const { return submitFeedbackBtn_.lock(); }
  std::shared_ptr<ui::Label> placeholderLab() const { return placeholderLab_.lock(); }
  std::shared_ptr<ui::Label> classLab() const { return classLab_.lock(); }
  std::shared_ptr<ui::Label> textCountLab() const { return textCountLab_.lock(); }
  const std::vector<std::shared_ptr<FeedBackModel>>& dataArray() const { return dataArray_; }
  // The chosen type's id as decimal text; none until a type is chosen.
  const std::optional<std::string>& feedBackStr() const { return feedBackStr_; }

 private:
  void buildLayout();
  std::string opinion() const;

  std::weak_ptr<ui::TextView> funationTextView_;
  std::weak_ptr<ui::Button> submitFeedbackBtn_;
  std::weak_ptr<ui::Label> placeholderLab_;
  std::weak_ptr<ui::Label> classLab_;
  std::weak_ptr<ui::Label> textCountLab_;
  std::vector<std::shared_ptr<FeedBackModel>> dataArray_;
  std::optional<std::string> feedBackStr_;
};

}  // namespace account
