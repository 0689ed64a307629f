/*
 * Lays out the feedback form, fetches the feedback types, lets the user pick one from an action
 * sheet, and posts the chosen type id together with the typed opinion. Tapping the type row runs
 * sendRequestData, whose answer fills dataArray_ and then opens createFeedBackView. Picking an
 * action stores its id in feedBackStr_ and shows its name in the type label. While the user types,
 * the text-view delegate methods keep the placeholder, the counter and the length limit.
 * Submitting resigns the keyboard and lets checkFeedback refuse the pair; otherwise it posts the
 * pair and pops the screen on success.
 */
#include "account/FeedBackVC.h"

#include <cstdio>

#include "account/AccountForm.h"
#include "logic/account/FeedBackModel.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

namespace account {

namespace {
const char* const kFeedbackPlaceholder = "请留下您的宝贵意见...";
}  // namespace

void FeedBackVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  addButton(*root, *this, "typeRow", {0, 74, w, 44}, "反馈类型", "functionOfOpinion:", &FeedBackVC::functionOfOpinion)
      ->setTitleColor(ui::Color::darkGrey());
  auto type = addLabel(*root, "classLab", {w / 2, 74, w / 2 - 20, 44}, "请选择");
  type->setTextAlignment(ui::TextAlignment::Right);
  // The label shows the placeholder text until an action of the type sheet replaces it with the
  // chosen type's name.
  classLab_ = type;
  auto text =
      screenparts::addPart<ui::TextView>(*root, funationTextView_, "funationTextView", ui::Rect{20, 128, w - 40, 150});
  text->setFont(ui::Font::systemFont(14));
  text->setDelegate(selfAs<ui::TextViewDelegate>());
  auto placeholder = addLabel(*root, "placeholderLab", {25, 133, w - 50, 20}, kFeedbackPlaceholder);
  placeholder->setTextColor(screenparts::kPlaceholderText);
  // The placeholder sits over the text view, so with interaction off, touches on it reach the text
  // view below.
  placeholder->setUserInteractionEnabled(false);
  placeholderLab_ = placeholder;
  auto count = addLabel(*root, "textCountLab", {w - 100, 280, 80, 20}, "0/200");
  count->setTextAlignment(ui::TextAlignment::Right);
  textCountLab_ = count;
  auto submit =
      screenparts::addPart<ui::Button>(*root, submitFeedbackBtn_, "submitFeedbackBtn", ui::Rect{20, 320, w - 40, 44});
  submit->setTitle("提交");
  submit->setTitleColor(ui::Color::white());
  submit->setBackgroundImage(ui::Image::named("下一步_默认"));
  addButton(*root, *this, "servicePhoneRow", {0, 380, w, 44}, "客服电话", "makePhoneCall:", &FeedBackVC::makePhoneCall)
      ->setTitleColor(ui::Color::darkGrey());
}

void FeedBackVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setAutomaticallyAdjustsScrollViewInsets(false);
  setTitle("意见反馈");
  buildLayout();
  dataArray_.clear();
  // The button is wired here, after buildLayout, because addPart is what fills submitFeedbackBtn_.
  if (auto submit = submitFeedbackBtn()) {
    screenparts::onTap(*submit, selfAs<FeedBackVC>(), "submitFeedbackBtnClick", &FeedBackVC::submitFeedbackBtnClick);
    submit->setBackgroundImage(ui::Image::named("下一步_置灰"), ui::ControlState::Highlighted);
  }
}

void FeedBackVC::functionOfOpinion(ui::Button*) { sendRequestData(); }

void FeedBackVC::sendRequestData() {
  if (!screenparts::GHControl::isExistNetwork()) {
    screenparts::showToast(core::kNoNetworkText);
    return;
  }
  // The list is emptied before the call, so a refused request leaves no stale types. A second tap
  // after a success fetches a fresh list rather than adding to the old one.
  dataArray_.clear();
  core::Call(shared_from_this(), "app/Feedback/get_opiniontype")
      .onSuccess([this](const Value& answer) {
        const Value& data = sys::member(answer, "data");
        if (data.is_array())
          for (const Value& item : data)
            if (item.is_object()) dataArray_.push_back(FeedBackModel::modelWithDic(item));
        createFeedBackView();
      })
      .onRefused([](const Value&) { screenparts::showToast("请求失败"); })
      .send();
}

void FeedBackVC::createFeedBackView() {
  auto sheet = ui::AlertController::create("", "", ui::AlertControllerStyle::ActionSheet);
  // Each action holds a weak reference, so a sheet still on screen does not keep this screen
  // alive. If the screen is gone, a pick does nothing.
  std::weak_ptr<FeedBackVC> weak = selfAs<FeedBackVC>();
  for (const auto& model : dataArray_) {
    // The id and name are copied into each action's closure, so they stay fixed even if dataArray_
    // is refilled later.
    const std::string id = sys::textValue(model->type_id());
    const std::string name = model->type_name();
    sheet->addAction(ui::AlertAction::create(name, ui::AlertActionStyle::Default, [weak, id, name](ui::AlertAction&) {
      auto s = weak.lock();
      if (!s) return;
      s->feedBackStr_ = id;
      if (auto label = s->classLab()) label->setText(name);
    }));
  }
  sheet->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  presentViewController(sheet, true);
}

std::string FeedBackVC::opinion() const {
  auto text = funationTextView();
  // Returns an empty opinion once the text view no longer exists.
  return text ? text->text() : std::string();
}

void FeedBackVC::textViewDidChange(ui::TextView& textView) {
  const size_t length = sys::textLength(textView.text());
  if (length == 0) {
    if (auto p = placeholderLab()) p->setText(kFeedbackPlaceholder);
    return;
  }
  if (auto p = placeholderLab()) p->setText("");
  // Text past kFeedbackMax is cut back to its first kFeedbackMax characters, as sys::textPrefix
  // counts them. The counter is left as it was.
  if (length > kFeedbackMax) {
    screenparts::showToast("文字200字以内,您已超限...");
    textView.setText(sys::textPrefix(textView.text(), kFeedbackMax));
    return;
  }
  char counter[32];
  // For example, a length of 37 gives "37/200". The 32-byte buffer holds any unsigned long.
  std::snprintf(counter, sizeof counter, "%lu/200", static_cast<unsigned long>(length));
  if (auto c = textCountLab()) c->setText(counter);
}

bool FeedBackVC::shouldChangeTextInRange(ui::TextView& textView, size_t, size_t, const std::string& replacement) {
  // Only a replacement that is exactly "\n" (the return key) closes the keyboard and is refused.
  // Pasted text that contains line breaks still goes in.
  if (replacement != "\n") return true;
  textView.resignFirstResponder();
  return false;
}

void FeedBackVC::textViewDidEndEditing(ui::TextView&) { navigationItem().setRightBarButtonItem(nullptr); }

void FeedBackVC::submitFeedbackBtnClick() { leaveEditMode(); }

void FeedBackVC::leaveEditMode() {
  if (auto text = funationTextView()) text->resignFirstResponder();
  // The keyboard goes first so that editing ends before the check. An unchosen type reaches
  // checkFeedback as an empty optional.
  if (auto refusal = checkFeedback(feedBackStr_, opinion())) {
    screenparts::showToast(refusalText(*refusal));
    return;
  }
  keepFeedBackInformation();
}

void FeedBackVC::keepFeedBackInformation() {
  // value_or sends an empty ftype if no type was chosen.
  core::Call(shared_from_this(), "app/Feedback/get_opiniontype",
             Value{{"user_id", core::SaveInfo::shareSaveInfo().userIdText()},
                   {"ftype", feedBackStr_.value_or("")},
                   {"opinion", opinion()}})
      .onSuccess([this](const Value&) {
        screenparts::showToast("您的反馈已成功");
        // On success the screen leaves the navigation stack.
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
      })
      .onRefused([](const Value&) { screenparts::showToast("请求失败"); })
      .send();
}

// Each tap adds the view that makeTelPhoneNum builds on top of this screen's root view.
void FeedBackVC::makePhoneCall(ui::Button*) { view()->addSubview(screenparts::GHControl::makeTelPhoneNum()); }

}  // namespace account
