#include "shopping/ConfirmorderVC.h"

#include "platform/ui/Screen.h"

namespace shopping {

void ConfirmorderVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("确认订单");
  const double w = ui::Screen::mainBounds().width();
  const std::pair<const char*, const std::string*> rows[] = {
      {"cartIds", &cartIds_}, {"orderIds", &orderIds_}, {"goodsIds", &goodsIds_},
      {"goodsNum", &goodsNum_}, {"pay_sn", &pay_sn_},
  };
  double y = 80;
  for (const auto& [name, value] : rows) {
    auto label = std::make_shared<ui::Label>(ui::Rect(15, y, w - 30, 24));
    label->setOutletName(std::string(name) + "Label");
    label->setFont(ui::Font::systemFont(14));
    label->setText(std::string(name) + "：" + *value);
    view()->addSubview(label);
    y += 30;
  }
}

}  // namespace shopping
