#include "updates/UpdateAddress.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(UpdateAddress, IsBuiltFromItsPiecesInOrder) {
    const QUrl url = updateRequestUrl("https://updates.velmora.app", {"6.1.0-18-amd64", "0.1.0", "5C1F-AB"});
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "https://updates.velmora.app/api/products/linux/6.1.0-18-amd64/vel-mora/0.1.0/5C1F-AB/"
              "update?channel=stable");
}

TEST(UpdateAddress, EachPieceIsEncodedAndStaysOnePathSegment) {
    const QUrl url =
        updateRequestUrl("http://127.0.0.1:8080/mirror", {"6.1 #1 SMP/x", "0.1.0+dev", "a?b&c=d"});
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "http://127.0.0.1:8080/mirror/api/products/linux/6.1%20%231%20SMP%2Fx/vel-mora/0.1.0%2Bdev/"
              "a%3Fb%26c%3Dd/update?channel=stable");
    EXPECT_EQ(url.query(), "channel=stable");
}

TEST(UpdateAddress, TheBaseIsCheckedAndLosesItsTrailingSlash) {
    EXPECT_EQ(normalizedUpdateServer(" http://127.0.0.1:8080/ok/ "), "http://127.0.0.1:8080/ok");
    EXPECT_EQ(normalizedUpdateServer("https://updates.velmora.app"), "https://updates.velmora.app");
    EXPECT_FALSE(normalizedUpdateServer("ftp://updates.velmora.app"));
    EXPECT_FALSE(normalizedUpdateServer("updates.velmora.app"));
    EXPECT_FALSE(normalizedUpdateServer("https://updates.velmora.app/?x=1"));
    EXPECT_FALSE(normalizedUpdateServer("https://user:secret@updates.velmora.app"));
    EXPECT_FALSE(normalizedUpdateServer("http://"));
}

TEST(UpdateAddress, TheEnvironmentComesBeforeTheSettingsAndABadOneIsPassedOver) {
    EXPECT_EQ(chooseUpdateServer("", ""), kDefaultUpdateServer);
    EXPECT_EQ(chooseUpdateServer("", "https://mirror.example.org/"), "https://mirror.example.org");
    EXPECT_EQ(chooseUpdateServer("http://127.0.0.1:9", "https://mirror.example.org"), "http://127.0.0.1:9");
    QString rejected;
    EXPECT_EQ(chooseUpdateServer("localhost:9", "https://mirror.example.org", &rejected),
              "https://mirror.example.org");
    EXPECT_EQ(rejected, "VELMORA_UPDATE_URL=localhost:9");
    EXPECT_EQ(chooseUpdateServer("", "nonsense", &rejected), kDefaultUpdateServer);
    EXPECT_EQ(rejected, "UpdateServerAddress=nonsense");
}
