/*
 * Feeds one TariffManager a run of replies and checks after each the tariff it gives and whether
 * the connection counts as limited. Each reply replaces the whole tariff, so a step sees nothing
 * of the one before.
 */
#include "Service/Facilities/TariffManager.h"

#include "Basis/System/PlainTextProperties.h"

#include <gtest/gtest.h>

namespace TariffManagerTesting {

using namespace Zorv;
using Facilities::TariffManager;
using System::PlainTextProperties;

TEST(TariffManagerTest, RepliesSetTheTurboOfferAndTheTariffName)
{
    struct Step
    {
        char const* reply;
        bool turbo;
        QString icon; // null: cleared
        QString textRu;
        QString link;
        QString tariffName;
        bool withLimits;
    };
    // A number other than 0, such as 2, turns the offer on; abc leaves it off and its icon is
    // dropped. GuEsT shows that the name is matched without regard to case, guests that the whole
    // name has to match.
    Step const steps[] = {
        {"turbo_enable=1\n", true, "", "", "", "", false},
        {"turbo_enable=1\nturbo_icon=t.png\nturbo_text_ru=\xd0\x94\xd0\xb0\nturbo_link=https://x/\ntariff_name=GuEsT\n",
         true, "t.png", QString::fromUtf8("\xd0\x94\xd0\xb0"), "https://x/", "GuEsT", true},
        {"turbo_enable=0\ntariff_name=Service\n", false, QString(), QString(), QString(), "Service", true},
        {"turbo_enable=abc\nturbo_icon=t.png\n", false, QString(), QString(), QString(), "", false},
        {"turbo_enable=2\ntariff_name=guests\n", true, "", "", "", "guests", false},
    };
    TariffManager tariffs;
    for (Step const& step : steps)
    {
        tariffs.SetTariffData(PlainTextProperties(step.reply));
        TariffManager::Tariff const tariff = tariffs.GetTariff();
        EXPECT_EQ(tariff.turboEnabled, step.turbo) << step.reply;
        EXPECT_EQ(tariff.turboIcon, step.icon) << step.reply;
        // A null QString compares equal to an empty one, so null (no offer) and empty (an offer
        // without an icon) need this check of their own.
        EXPECT_EQ(tariff.turboIcon.isNull(), step.icon.isNull()) << step.reply;
        EXPECT_EQ(tariff.turboTextRu, step.textRu) << step.reply;
        EXPECT_EQ(tariff.turboTextEn.isNull(), !step.turbo) << step.reply;
        EXPECT_EQ(tariff.turboLink, step.link) << step.reply;
        EXPECT_EQ(tariff.tariffName, step.tariffName) << step.reply;
        EXPECT_EQ(tariffs.IsConnectedWithLimits(), step.withLimits) << step.reply;
    }

    tariffs.Reset();
    EXPECT_FALSE(tariffs.GetTariff().turboEnabled);
    EXPECT_TRUE(tariffs.GetTariff().tariffName.isNull());
    EXPECT_FALSE(tariffs.IsConnectedWithLimits());
}

} // namespace TariffManagerTesting
