#include <gtest/gtest.h>

#include "platform/ui/TableView.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class ViewHierarchyTest : public uitest::UiTest {};

// A view that builds its part in its constructor, as cells and composite views do: the part is
// added before anything holds the view.
class Panel : public ui::View {
 public:
  Panel() : part(std::make_shared<ui::View>()) { addSubview(part); }
  std::shared_ptr<ui::View> part;
};

TEST_F(ViewHierarchyTest, PartsAddedWhileTheirParentIsMadeKnowIt) {
  auto panel = std::make_shared<Panel>();
  auto part = panel->part;
  EXPECT_EQ(part->superview(), panel);
  EXPECT_TRUE(part->isDescendantOf(panel.get()));

  // Touches, tint and coordinates go through the parent.
  panel->setHidden(true);
  EXPECT_FALSE(part->acceptsTouches());
  panel->setHidden(false);
  EXPECT_TRUE(part->acceptsTouches());
  const ui::Color red = ui::Color::rgba(1, 0, 0, 1);
  panel->setTintColor(red);
  EXPECT_EQ(part->tintColor(), red);
  panel->setFrame({10, 20, 100, 100});
  part->setFrame({5, 5, 10, 10});
  EXPECT_EQ(part->convertPoint({0, 0}, nullptr), (ui::Point{15, 25}));

  // In a window, the part is in it too.
  auto root = std::make_shared<ui::ViewController>();
  show(root);
  root->view()->addSubview(panel);
  EXPECT_EQ(part->window(), window);

  // Moved elsewhere, it leaves the panel; kept after its new parent goes, it has no parent.
  auto other = std::make_shared<ui::View>();
  other->addSubview(part);
  EXPECT_TRUE(panel->subviews().empty());
  EXPECT_EQ(part->superview(), other);
  other.reset();
  EXPECT_EQ(part->superview(), nullptr);
  EXPECT_EQ(part->window(), nullptr);
}

TEST_F(ViewHierarchyTest, ACellsContentViewKnowsItsCell) {
  auto cell = std::make_shared<ui::TableViewCell>();
  EXPECT_EQ(cell->contentView()->superview(), cell);
  auto label = std::make_shared<ui::View>();
  cell->contentView()->addSubview(label);
  EXPECT_TRUE(label->isDescendantOf(cell.get()));
}

}  // namespace
