// The front end's shared helpers: a shop entry's price buttons, the amount markup, springs that
// settle a list on a cell, the search for the centred element, and the sprite and effect helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/register_types.hpp"
#include "core/locale_manager.hpp"
#include "core/localization.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "frontend/frontend_utils.hpp"

namespace {

using qs::FrontendUtils;

struct PriceTestButton : eng::Behaviour, qs::IFrontendPurchaseButton {
    std::optional<qs::PaymentMethod> method;
    void SetPaymentMethod(qs::PaymentMethod m) override { method = m; }
};

std::unique_ptr<eng::Sim> HelpersSim(std::string locale = "en_GB.UTF-8") {
    register_game_types();
    eng::register_type<PriceTestButton>("test.PriceTestButton");
    auto sim = std::make_unique<eng::Sim>(eng::SimOptions{.locale = std::move(locale)});
    qs::LocaleManager::DetermineLocale();
    return sim;
}

eng::ui::Label* AddPriceLabel(eng::World& w, eng::Object* parent, std::string name) {
    auto* label = w.create_object(std::move(name), parent)->add<eng::ui::Label>();
    label->set_text("unset");
    return label;
}

// A shop entry's buttons as a screen lays them out: the coin button with its label, tween and
// purchase button, the gold button with its label, the star object and the "or" label.
struct PriceEntry {
    // Only the coin button varies. The bare form has a tween but neither label nor purchase
    // button, so the helper must cope with both being absent.
    explicit PriceEntry(eng::World& w, bool bareCoinButton = false) {
        coin = w.create_object("Button_Coin");
        // Not 1, so that a reset of the scale to 1 can be told from a button left alone.
        coin->set_local_scale({0.5f, 0.5f, 0.5f});
        tween = coin->add<eng::ui::ScaleTween>();
        tween->play_forward();
        tween->finish_now();  // at its end and idle, so both a reset and a play show
        if (!bareCoinButton) {
            button = coin->add<PriceTestButton>();
            coinLabel = AddPriceLabel(w, coin, "WEAPON_PRICE_COIN");
        }
        gold = w.create_object("Button_Gold");
        goldLabel = AddPriceLabel(w, gold, "WEAPON_PRICE_GOLD");
        star = w.create_object("Stars");
        starLabel = AddPriceLabel(w, star, "Label_Stars");
        // Hidden at the start, while the star object stays active: a star price has to bring out
        // the label itself.
        starLabel->object().set_active(false);
        orLabel = w.create_object("Label_Or");
    }
    eng::Object *coin, *gold, *star, *orLabel;
    eng::ui::ScaleTween* tween;
    PriceTestButton* button = nullptr;
    eng::ui::Label *coinLabel = nullptr, *goldLabel, *starLabel;
};

const std::string kPriceCash = FrontendUtils::CashPrefix;
const std::string kPriceGold = FrontendUtils::GoldPrefix;

// A price of 0 makes the entry free and -1 takes that currency away. A free entry is paid in the
// currency whose price is 0: coin 0 with gold 250 gives Coins, coin 500 with gold 0 gives Gold,
// and in both cases only the coin button is shown. The "or" label needs both prices above 0.
TEST(FrontendPriceButtons, EachPriceFormShowsItsButtonsLabelsAndPaymentMethod) {
    enum class Tw { Played, Reset };
    const struct {
        const char* name;
        int coin, gold, star;
        const char* coinText;  // null: left as it was
        std::optional<qs::PaymentMethod> payment;
        bool coinShown;
        Tw tween;
        bool goldShown;
        const char* goldText;
        bool orShown;
        const char* starText;  // null: the star label stays hidden
    } rows[] = {
        {"free, gold priced", 0, 250, 0, "Free", qs::PaymentMethod::Coins, true, Tw::Played, false, nullptr, false,
         nullptr},
        {"free, coin priced", 500, 0, 0, "Free", qs::PaymentMethod::Gold, true, Tw::Played, false, nullptr, false,
         nullptr},
        {"both prices", 1500, 20, 0, "1,500[-]", qs::PaymentMethod::Coins, true, Tw::Reset, true, "20[-]", true,
         nullptr},
        {"gold only", -1, 20, 0, nullptr, std::nullopt, false, Tw::Played, true, "20[-]", false, nullptr},
        {"coins and stars", 100, -1, 12, "100[-]", qs::PaymentMethod::Coins, true, Tw::Reset, false, nullptr, false,
         "12[-]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto sim = HelpersSim();
        PriceEntry e(sim->world());
        FrontendUtils::SetupUpPricePurchaseButtons(e.coin, row.coin, e.gold, row.gold, e.star, row.star, e.orLabel);

        const bool free = row.coinText && std::string(row.coinText) == "Free";
        // Three outcomes: untouched text when the coin button is not used, the translated word
        // when free, or else the cash prefix with the grouped number.
        const std::string coinText = !row.coinText ? "unset"
                                     : free        ? qs::Localization::Localize("Free")
                                                   : kPriceCash + row.coinText;
        EXPECT_EQ(e.coinLabel->text(), coinText);
        EXPECT_EQ(e.button->method, row.payment);
        EXPECT_EQ(e.coin->active_self(), row.coinShown);
        if (row.tween == Tw::Reset) {
            // The tween was left at its end, so 0 can only come from a reset. The scale needs its
            // own reset because the button began at half size.
            EXPECT_EQ(e.tween->factor(), 0.0f);
            EXPECT_EQ(e.coin->local_scale().x, 1.0f);
            EXPECT_EQ(e.coin->local_scale().z, 1.0f);
        } else if (free) {
            // A tween that has finished is off, so being enabled again shows that it was started
            // afresh.
            EXPECT_TRUE(e.tween->enabled()) << "played forward";
            EXPECT_EQ(e.tween->direction(), eng::ui::Direction::Forward);
        }
        EXPECT_EQ(e.gold->active_self(), row.goldShown);
        EXPECT_EQ(e.goldLabel->text(), row.goldText ? kPriceGold + row.goldText : "unset");
        EXPECT_EQ(e.orLabel->active_self(), row.orShown);
        EXPECT_EQ(e.starLabel->object().active_self(), row.starText != nullptr);
        EXPECT_EQ(e.starLabel->text(), row.starText ? row.starText : "unset");
        EXPECT_TRUE(e.star->active_self()) << "the star object itself is never hidden";
    }
}

TEST(FrontendPriceButtons, PricesGroupByTheDevicesCultureAndABareCoinButtonGetsTheRest) {
    auto sim = HelpersSim("de_DE.UTF-8");
    PriceEntry full(sim->world());
    // The star object is null although a star price of 5 is given; the helper must ignore the
    // price then.
    FrontendUtils::SetupUpPricePurchaseButtons(full.coin, 1500, full.gold, 2000, nullptr, 5, full.orLabel);
    EXPECT_EQ(full.coinLabel->text(), kPriceCash + "1.500[-]");
    EXPECT_EQ(full.goldLabel->text(), kPriceGold + "2.000[-]");

    PriceEntry bare(sim->world(), true);
    // Without a label or purchase button to fill, the rest of the work must still be done: the
    // coin button's tween and scale are reset and the gold and "or" parts are shown.
    FrontendUtils::SetupUpPricePurchaseButtons(bare.coin, 1500, bare.gold, 20, bare.star, 0, bare.orLabel);
    EXPECT_EQ(bare.tween->factor(), 0.0f);
    EXPECT_EQ(bare.coin->local_scale().y, 1.0f);
    EXPECT_TRUE(bare.coin->active_self());
    EXPECT_EQ(bare.goldLabel->text(), kPriceGold + "20[-]");
    EXPECT_TRUE(bare.orLabel->active_self());
}

// The colour tag in front of the current count changes at 0 only; the tag after it puts the total
// back to FFFFFF. The star text ends without a closing tag, so its last colour stays in force for
// text appended to it.
TEST(FrontendUtilsTexts, AmmoCountsTurnRedAtZeroAndStarCountsStayOpen) {
    EXPECT_EQ(FrontendUtils::FormatAmmoCount(0, 30), "[F00000]0[FFFFFF]/30");
    EXPECT_EQ(FrontendUtils::FormatAmmoCount(7, 30), "[FFFFFF]7[FFFFFF]/30");
    EXPECT_EQ(FrontendUtils::FormatStars(3, 5), "[FFFFFF]}[-][FBC321]3/5");
}

// A list (with a ribbon, a grid or neither) and the draggable panel that scrolls it.
struct SpringList {
    // The cell width comes from the ribbon or the grid, 100 in both. None is the case in which
    // there is no width to be found.
    enum class Cells { Ribbon, Grid, None };
    SpringList(eng::World& w, Cells cells) {
        drag = w.create_object("Panel_Scroll")->add<eng::ui::DragPanel>();
        drag->set_enabled(false);  // no drags here: only the spring moves it
        list = w.create_object("List");
        if (cells == Cells::Ribbon) list->add<qs::UIInfiniteRibbon>()->cellWidth = 100;
        if (cells == Cells::Grid) list->add<eng::ui::Grid>()->cell_width = 100;
    }
    eng::ui::DragPanel* drag;
    eng::Object* list;
};

// Position is the panel's x divided by the cell width, and the target is the nearest whole cell:
// -260 gives -2.6 and goes to -300, while the tie at -2.5 goes to -2, so to -200. Without cells
// the position is 0 and the panel is to stay at its own x.
TEST(FrontendListCentring, APanelSpringsToItsNearestCellAndCallsBackOnce) {
    const struct {
        SpringList::Cells cells;
        float x, position, target;
    } rows[] = {
        {SpringList::Cells::Ribbon, -250, -2.5f, -200},
        {SpringList::Cells::Grid, -260, -2.6f, -300},
        {SpringList::Cells::None, -250, 0, -250},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.cells));
        auto sim = HelpersSim();
        SpringList s(sim->world(), row.cells);
        s.drag->object().set_local_position({row.x, 7, 0});
        EXPECT_FLOAT_EQ(FrontendUtils::GetClosestPanelPosition(s.list, s.drag), row.position);
        int calls = 0;
        FrontendUtils::SpringPanelToCell(s.list, s.drag, [&] { ++calls; });
        auto* spring = s.drag->object().get<eng::ui::Spring>();
        ASSERT_NE(spring, nullptr);
        // With no cell width a careless division would give a target that is not a number; the row
        // without cells guards against that.
        EXPECT_FALSE(std::isnan(spring->target.x));
        EXPECT_EQ(spring->target.x, row.target);
        // Only x snaps to a cell; the 7 set above has to pass through unchanged.
        EXPECT_EQ(spring->target.y, 7);
        EXPECT_EQ(spring->strength, 10);
        sim->steps(120);
        EXPECT_EQ(calls, 1);
        // Compared exactly: the spring has to finish on its target and not merely come close to
        // it.
        EXPECT_EQ(s.drag->object().local_position().x, row.target);
    }
}

// Half a cell is 50 here, and the range takes in its lower end but not its upper: offset 50 is
// out, -50 is in. The search stops at the first match in child order, so the child at -50 wins
// over the later one at -40, although that one is nearer.
TEST(FrontendListCentring, TheFirstChildWithinHalfACellOfTheCentreIsTheCentredOne) {
    const struct {
        const char* name;
        bool grid, vertical;
        eng::Vec2 centre;
    } rows[] = {
        {"horizontal ribbon", false, false, {0, 0}},
        {"vertical ribbon", false, true, {0, 0}},
        {"horizontal grid", true, false, {200, 40}},
        {"vertical grid", true, true, {30, -200}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto sim = HelpersSim();
        eng::World& w = sim->world();
        eng::Object* scroller = w.create_object("Panel_Scroll");
        eng::Object* list = w.create_object("List", scroller);
        if (row.grid) {
            // For a grid the centre is that of the panel's clip range. At 200 or -200 along the
            // list, a search around the origin would find no child at all.
            scroller->add<eng::ui::Panel>()->clip_range = {row.centre.x, row.centre.y, 300, 300};
            scroller->add<eng::ui::DragPanel>();
            auto* grid = list->add<eng::ui::Grid>();
            grid->cell_width = grid->cell_height = 100;
            grid->arrangement = row.vertical ? eng::ui::Arrangement::Vertical : eng::ui::Arrangement::Horizontal;
        } else {
            auto* ribbon = list->add<qs::UIInfiniteRibbon>();
            ribbon->cellWidth = ribbon->cellHeight = 100;
            ribbon->arrangement = row.vertical ? qs::UIInfiniteRibbon::Arrangement::Vertical
                                               : qs::UIInfiniteRibbon::Arrangement::Horizontal;
        }
        // Offsets from the centre along the list's axis: +50 is past the cell, -50 and -40 in it.
        eng::ui::Label* cells[3];
        const float offsets[3] = {50, -50, -40};
        for (int i = 0; i < 3; ++i) {
            eng::Object* child = w.create_object("Cell" + std::to_string(i), list);
            cells[i] = child->add<eng::ui::Label>();
            const float along = (row.vertical ? row.centre.y : row.centre.x) + offsets[i];
            // The children lie 70 off the centre on the other axis. That is more than half a cell,
            // so a search along the wrong axis finds none.
            child->set_local_position(row.vertical ? eng::Vec3{row.centre.x + 70, along, 0}
                                                   : eng::Vec3{along, row.centre.y - 70, 0});
        }
        EXPECT_EQ(FrontendUtils::GetCenteredElementTag<eng::ui::Label>(list), cells[1]);
        // With the first match moved far away, the search must go on to the next child within
        // range.
        cells[1]->object().set_local_position(row.vertical ? eng::Vec3{0, 1000, 0} : eng::Vec3{1000, 0, 0});
        EXPECT_EQ(FrontendUtils::GetCenteredElementTag<eng::ui::Label>(list), cells[2]);
    }
    auto sim = HelpersSim();
    eng::Object* plain = sim->world().create_object("List");
    sim->world().create_object("Cell", plain)->add<eng::ui::Label>();
    EXPECT_EQ(FrontendUtils::GetCenteredElementTag<eng::ui::Label>(plain), nullptr) << "no ribbon or grid";
}

// The panel must move the opposite way to the child: one at -120 needs the panel at 120. Distance
// ignores the sign, so the children at -120 and 120 tie and the earlier one wins.
TEST(FrontendListCentring, TheNearestAcceptedChildIsSprungToTheCentreTheFirstOfEquals) {
    auto sim = HelpersSim();
    SpringList s(sim->world(), SpringList::Cells::Ribbon);
    eng::Object* cells[3];
    const float xs[3] = {300, -120, 120};
    for (int i = 0; i < 3; ++i) {
        cells[i] = sim->world().create_object("Cell" + std::to_string(i), s.list);
        cells[i]->add<eng::ui::Label>();
        cells[i]->set_local_position({xs[i], 0, 0});
    }
    // Null at first, so the filter accepts every child; it is captured by reference and changes
    // its answer once a cell is named below.
    const eng::Object* rejected = nullptr;
    auto accept = [&](eng::ui::Label* l) { return &l->object() != rejected; };
    FrontendUtils::SpringCellToCenter<eng::ui::Label>(s.list, s.drag, accept);
    EXPECT_EQ(s.drag->object().get<eng::ui::Spring>()->target.x, 120) << "the first of the two at 120";
    rejected = cells[1];
    int calls = 0;
    // No step has run since the first call, so the panel is still at 0 and the distances are
    // unchanged. The same spring gets the new target.
    FrontendUtils::SpringCellToCenter<eng::ui::Label>(s.list, s.drag, accept, [&] { ++calls; });
    EXPECT_EQ(s.drag->object().get<eng::ui::Spring>()->target.x, -120);
    sim->steps(120);
    EXPECT_EQ(calls, 1);
}

// Showing a sprite switches its object on and sets the name; hiding only switches it off. The path
// leads down through the children, and one that leads nowhere has to be ignored.
TEST(FrontendUtilsSetters, ASpriteChildIsShownWithItsNameAndAnEffectPlaysWithoutRestarting) {
    auto sim = HelpersSim();
    eng::World& w = sim->world();
    eng::Object* parent = w.create_object("Entry");
    eng::Object* icon = w.create_object("Icon", w.create_object("Badge", parent));
    auto* sprite = icon->add<eng::ui::Sprite>();
    icon->set_active(false);
    FrontendUtils::SetSprite(parent, "Badge/Icon", "star_full", true);
    EXPECT_TRUE(icon->active_self());
    EXPECT_EQ(sprite->sprite_name(), "star_full");
    FrontendUtils::SetSprite(parent, "Badge/Missing", "star_full", true);
    FrontendUtils::SetSprite(parent, "Badge/Icon", "star_empty", false);
    EXPECT_FALSE(icon->active_self());
    EXPECT_EQ(sprite->sprite_name(), "star_full") << "a hidden sprite keeps its name";

    eng::Object* fx = w.create_object("Effect");
    auto* effect = fx->add<eng::ParticleSystem>();
    effect->play_on_awake = false;
    fx->set_active(false);
    FrontendUtils::PlayParticleEffect(effect);
    EXPECT_TRUE(fx->active_self());
    EXPECT_TRUE(effect->is_playing());
    sim->steps(16);
    // Taken after 16 steps so that it is above 0. A restart would put the time back and the
    // comparison below would fail.
    const float into = effect->time();
    ASSERT_GT(into, 0);
    FrontendUtils::PlayParticleEffect(effect);
    EXPECT_EQ(effect->time(), into) << "a playing effect is not restarted";
    // An effect that is not there is allowed and must simply do nothing.
    FrontendUtils::PlayParticleEffect(nullptr);
}

}  // namespace
