/*
 * Checks how recorded load times become predictions that keep a released asset longer or drop it
 * sooner. Loaded feeds load times in under a test-driven clock, PredictStart judges the intervals
 * between them, and a later AddRef or cache sweep shows the answer at work. The records, the
 * counter of predictions and the on/off switch are static, so they outlast a single handle or
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/res_pool.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

using Predict = AssetRecordManager::PREDICT_TYPE;

class AssetRecordManagerTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    // The switch is static and one of the tests turns it off, so it is turned on again before each
    // test.
    AssetRecordManager::openPredict = true;
  }
  // A handle of `type` named `url`, its load recorded at each of `times`.
  AssetVOPtr Loaded(const std::string& url, ResType type, std::initializer_list<double> times) {
    AssetVOPtr vo = ResPool::GetAssetVOAutoCreate(url);
    vo->SetresType(type);
    for (double t : times) {
      SetClock(t);
      AssetRecordManager::RecordCreateTime(*vo, static_cast<float>(t));
    }
    return vo;
  }
};

TEST_F(AssetRecordManagerTest, TheAnswersFollowTheRhythmOfTheLoads) {
  struct Case {
    const char* name;
    std::initializer_list<double> loads;
    int delay;
    Predict asked;
    float answer;
  };
  // Loads at 5, 10 and 15 give the intervals 5, 5 and 5, the first counted from zero. With a delay
  // of 4 the answer is 30; with 10 the delay already covers the interval, so it is 0. Loads at 10,
  // 15 and 60 give 10, 5 and 45, too uneven to predict from.
  const Case cases[] = {
      {"steady short rhythm keeps it", {10, 40, 70}, 4, Predict::Load, 30},
      {"steady short rhythm: no early unload", {10, 40, 70}, 4, Predict::Unload, 0},
      {"steady long rhythm releases it", {100, 200, 300}, 4, Predict::Unload, -100},
      {"steady long rhythm: no keep", {100, 200, 300}, 4, Predict::Load, 0},
      {"interval just above the delay", {5, 10, 15}, 4, Predict::Load, 30},
      {"interval below the delay", {5, 10, 15}, 10, Predict::Load, 0},
      {"two loads are not enough", {10, 40}, 4, Predict::Load, 0},
      {"unsteady rhythm", {10, 15, 60}, 4, Predict::Load, 0},
  };
  for (const Case& c : cases) {
    // The cases share one url, so old intervals would mix with new ones and predictTotal, expected
    // to be 0 or 1 below, would add up.
    AssetRecordManager::Clear();
    AssetLoader::Reset();
    AssetLoader::SetAssetReleaseTime(ResType::UI, c.delay);
    Loaded("rhythm.ab", ResType::UI, c.loads);
    EXPECT_FLOAT_EQ(AssetRecordManager::PredictStart("rhythm.ab", c.asked), c.answer) << c.name;
    EXPECT_EQ(AssetRecordManager::predictTotal, c.answer != 0 ? 1 : 0) << c.name;
  }
  const AssetRecordVO& record = AssetRecordManager::allAssets.at("rhythm.ab");
  EXPECT_EQ(record.loadCount, 3);
}

TEST_F(AssetRecordManagerTest, TheRingHoldsTheLastThreeIntervalsWithTheirStatistics) {
  Loaded("stats.ab", ResType::UI, {10, 40, 70});
  AssetRecordVO& record = AssetRecordManager::allAssets.at("stats.ab");
  EXPECT_FLOAT_EQ(record.loadTimes[0], 10);
  EXPECT_FLOAT_EQ(record.loadTimes[1], 30);
  // The intervals 10, 30 and 30 average 70 / 3 = 23.333. Their squared distances from it sum to
  // 266.667, which is divided by 3, not 2, before the root gives 9.428.
  EXPECT_NEAR(record.CalculateStandardDev(), 9.428f, 0.001f);
  EXPECT_NEAR(record.loadAverageTime, 23.333f, 0.001f);
}

TEST_F(AssetRecordManagerTest, ALoadPredictionIsScoredWhenTheBundleIsUsedAgainInTime) {
  Loaded("scored.ab", ResType::UI, {10, 40, 70});
  SetClock(80);
  ASSERT_FLOAT_EQ(AssetRecordManager::PredictStart("scored.ab", Predict::Load), 30);
  EXPECT_TRUE(AssetRecordManager::isPredicting("SCORED.ab"));
  // A second question while one is pending answers 0 and says so.
  EXPECT_FLOAT_EQ(AssetRecordManager::PredictStart("scored.ab", Predict::Load), 0);
  EXPECT_TRUE(Logged("[Info]", "【资源预言重复】scored.ab"));
  // The prediction made at 80 lasts 30 seconds, to 110, so a use at 92 is in time. That AddRef
  // also records the fourth load and ends the prediction.
  SetClock(92);
  ResPool::GetAssetVO("scored.ab")->AddRef();
  EXPECT_EQ(AssetRecordManager::predictSuccess, 1);
  EXPECT_EQ(AssetRecordManager::allAssets.at("scored.ab").loadCount, 4);
  EXPECT_FALSE(AssetRecordManager::isPredicting("scored.ab"));
}

TEST_F(AssetRecordManagerTest, TheCacheKeepsAndReleasesHandlesAsPredicted) {
  AssetVOPtr kept = Loaded("kept.ab", ResType::UI, {10, 40, 70});
  AssetVOPtr gone = Loaded("gone.ab", ResType::UI, {100, 200, 300});
  SetClock(300);
  for (const auto& vo : {kept, gone}) {
    vo->AddRef();
    vo->SubRef();
  }
  EXPECT_EQ(gone->releaseLastTime(), 0);  // an unload predicted at count 0
  SetClock(305);
  MemoryDispose::LoopCheckNormal();
  EXPECT_TRUE(gone->IsDestroyed());
  EXPECT_FALSE(kept->IsDestroyed());  // a load predicted: 30 more seconds
  EXPECT_EQ(kept->releaseLastTime(), 30);
  // Thirty seconds from the check at 305 end at 335, so 334 and 336 fall on either side of the
  // release.
  SetClock(334);
  MemoryDispose::LoopCheckNormal();
  EXPECT_FALSE(kept->IsDestroyed());
  SetClock(336);
  MemoryDispose::LoopCheckNormal();
  EXPECT_TRUE(kept->IsDestroyed());
}

TEST_F(AssetRecordManagerTest, SwitchedOffOrBatchNothingIsRecorded) {
  Loaded("batch.ab", ResType::BATCH, {10, 40, 70});
  EXPECT_TRUE(AssetRecordManager::allAssets.empty());
  AssetRecordManager::openPredict = false;
  Loaded("off.ab", ResType::UI, {10, 40, 70});
  EXPECT_TRUE(AssetRecordManager::allAssets.empty());
  EXPECT_FLOAT_EQ(AssetRecordManager::PredictStart("off.ab", Predict::Load), 0);
  EXPECT_FALSE(AssetRecordManager::isPredicting("off.ab"));
}

}  // namespace
}  // namespace kova::testing
