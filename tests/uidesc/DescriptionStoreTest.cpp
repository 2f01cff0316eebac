// The product's own description, as the module carries it: enciphered resource 2001, deciphered
// with the built-in key, read, and loaded into the product's parameter store.
#include "platform/resources/ResourceTable.h"
#include "plugin/product/WKSorvaneOpcodes.h"
#include "uidesc/DescriptionKeys.h"
#include "uidesc/RecordText.h"
#include "uidesc/StreamDecipher.h"
#include "uidesc/XmlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDescriptionResource = 2001;

// Each test gets the description loaded afresh, so what it does to its store cannot reach the next
// one.
class ProductDescription : public testing::Test {
protected:
    void SetUp() override {
        const auto bytes = platform::loadResource(kDescriptionResource, "BINARY");
        // Built from a pair of iterators, the string keeps zero bytes, which enciphered data may
        // contain.
        std::istringstream cipher(std::string(bytes.begin(), bytes.end()));
        std::stringstream text;
        StreamDecipher(kDescriptionKey.data()).decipher(cipher, text);
        // The parser's complaints are taken from standard output, so the capture spans the parse
        // and nothing else.
        testing::internal::CaptureStdout();
        reader.parse(text);
        warnings = testing::internal::GetCapturedStdout();

        // The counts are known once parse() has run. Each vector is sized first because the reader
        // fills a plain array that the caller provides.
        params.resize(static_cast<std::size_t>(reader.getNumParameters()));
        reader.getParameters(params.data(), reader.getNumParameters());
        controls.resize(static_cast<std::size_t>(reader.getNumControls()));
        reader.getControls(controls.data(), reader.getNumControls());
        resourceIds.resize(static_cast<std::size_t>(reader.getNumResources()));
        reader.getResourceIds(resourceIds.data(), reader.getNumResources());
    }

    // Gives the first control of that name, or null. The pointer leads into `controls` and holds
    // as long as that vector is not resized.
    const ControlRecord* control(const char* name) const {
        for (const ControlRecord& c : controls)
            if (recordText(c.name) == name)
                return &c;
        return nullptr;
    }

    XmlParser reader;
    std::string warnings;
    std::vector<ParameterRecord> params;
    std::vector<ControlRecord> controls;
    std::vector<int> resourceIds;
};

} // namespace

TEST(ResourceTable, FindsByLow16BitsAndTypeWithoutCase) {
    ASSERT_NE(platform::findResource(kDescriptionResource, "BINARY"), nullptr);
    EXPECT_EQ(platform::findResource(kDescriptionResource, "binary"),
              platform::findResource(kDescriptionResource, "BINARY"));
    // 2001 + 0x10000 is 67537, whose low 16 bits are 2001 again, so the same entry must be found.
    EXPECT_EQ(platform::findResource(kDescriptionResource + 0x10000, "BINARY"),
              platform::findResource(kDescriptionResource, "BINARY"));
    EXPECT_EQ(platform::findResource(kDescriptionResource, "PNG"), nullptr);
    EXPECT_EQ(platform::findResource(kDescriptionResource + 1, "BINARY"), nullptr);
    try {
        // The type has to match as a whole: BINARYX merely begins with a type that exists. Where
        // findResource returns null, loadResource throws.
        platform::loadResource(kDescriptionResource, "BINARYX");
        FAIL() << "no error raised";
    } catch (const platform::ResourceNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource Not Found");
    }
}

// Entries 0 to 7 land on the store's fixed positions with their sizes, at their defaults.
TEST_F(ProductDescription, FillsTheProductStore) {
    // Anything the parser printed while reading the description fails the test here.
    EXPECT_EQ(warnings, "");
    // ASSERT, because the entries looked up below reach as far as the definitions loaded into the
    // store.
    ASSERT_EQ(reader.getNumParameters(), kNumControls);
    WKSorvaneOpcodes store;
    store.loadDefinitions(params.data(), reader.getNumParameters(), false);

    const struct {
        int entry;
        const char* name;
        int size;
    } expected[] = {
        {kThreshold, "Threshold", 4}, {kSensitivity, "Sensitivity", 4},
        {kListen, "Listen", 4},       {kRemovedMin, "RemovedMin", 4},
        {kOutputMin, "OutputMin", 4}, {kRemovedMax, "RemovedMax", 4},
        {kOutputMax, "OutputMax", 4}, {kClickHistogram, "ClickHistogram", kClickHistogramBytes},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const ParameterRecord r = store.getRecord(e.entry);
        // The record's own index must agree with the position it is fetched from, so a definition
        // that landed elsewhere shows up even if its name is right.
        EXPECT_EQ(r.m_nIndex, e.entry);
        EXPECT_STREQ(r.name, e.name);
        EXPECT_EQ(store.getDataSize(e.entry), e.size);
        // The host shows these, through bounded strings.
        EXPECT_LE(recordText(r.friendlyName).size(), 15u);
        EXPECT_FALSE(recordText(r.friendlyName).empty());
        // With the closing NUL these texts need at most 16 and 8 bytes.
        EXPECT_LE(recordText(r.label).size(), 7u);
        // The equality works both ways: an entry below kNumControlsVST must have style 0, and one
        // from there on must not. The host parameters therefore have to stay first in the
        // numbering.
        EXPECT_EQ(r.style == 0, e.entry < kNumControlsVST) << "only host parameters automatable";
    }
    EXPECT_TRUE(store.isDataParameter(kClickHistogram));
    float histogram[kClickHistogramBins] = {};
    // The return value is the number of bytes delivered, which must be the full histogram and not
    // just a part that fits.
    EXPECT_EQ(store.getData(kClickHistogram, histogram, 0, 0, sizeof histogram),
              kClickHistogramBytes);
}

// The defaults the engine gets after every rebuild, normalised, and each on a step.
TEST_F(ProductDescription, DefaultsFallOnSteps) {
    WKSorvaneOpcodes store;
    store.loadDefinitions(params.data(), reader.getNumParameters(), false);
    const struct {
        int entry;
        float normalized;
    } defaults[] = {{kThreshold, 0.20f}, {kSensitivity, 0.75f}, {kListen, 0.0f}};
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.entry);
        // Nothing has been set since loading, so this is the value that loadDefinitions itself put
        // in place.
        EXPECT_FLOAT_EQ(store.getNormalized(d.entry), d.normalized) << "the value starts there";
        EXPECT_FLOAT_EQ(store.getNormalizedDefault(d.entry), d.normalized);
        // Quantising the default normalised value gives the default back exactly.
        const float plain = store.getValue(d.entry);
        // Compared exactly, not with EXPECT_FLOAT_EQ: a default lying between two steps would come
        // back as a neighbouring step and differ from the plain value.
        EXPECT_EQ(store.denormalize(d.entry, store.getNormalizedDefault(d.entry)), plain);
        // Without a positive step count there would be no steps for the default to fall on.
        EXPECT_GT(store.getSteps(d.entry), 0.0f);
    }
    // The listen switch has two positions, on above 0.5.
    EXPECT_EQ(store.getSteps(kListen), 1.0f);
    // One step leaves the positions 0 and 1, and 0.6 must come out as exactly 1, not as 0.6.
    EXPECT_EQ(store.denormalize(kListen, 0.6f), 1.0f);
}

TEST_F(ProductDescription, LayoutHasTheControlsTheEditorLooksUp) {
    EXPECT_NE(reader.getBackgroundId(), -1);
    std::set<std::string> names;
    for (const ControlRecord& c : controls) {
        SCOPED_TRACE(c.name);
        // insert() reports false for a name already present. Two controls of one name would leave
        // the second out of reach of control(), which stops at the first match.
        EXPECT_TRUE(names.insert(std::string(recordText(c.name))).second) << "names are unique";
        EXPECT_FALSE(recordText(c.name).empty());
        // The tag must equal the control's position in the array. The loop has to go by reference,
        // since the position is worked out from the address of `c`.
        EXPECT_EQ(c.iControlTag, static_cast<int>(&c - controls.data()));
        EXPECT_STRCASENE(c.m_szType, "Container");
        // Together with the type check above, this keeps the layout flat: no control is a
        // container or lies in one.
        EXPECT_EQ(c.m_nContainer, -1);
        for (int id : {c.background, c.handle}) {
            // -1 means that no bitmap is set. Any other id must be among the resources the
            // description lists itself.
            if (id != -1) {
                EXPECT_NE(std::find(resourceIds.begin(), resourceIds.end(), id), resourceIds.end());
            }
        }
    }
    for (const char* name : {"UserInput", "UserOutput"}) {
        const ControlRecord* c = control(name);
        // ASSERT, since the pointer is used right below.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->m_szType, "User");
        EXPECT_NE(c->handle, -1) << "the trace draws over its bitmap";
    }
    ASSERT_NE(control("EfficiencyVuMeter"), nullptr);
    ASSERT_NE(control("ResetBut"), nullptr);
    // The reset button is tied to no parameter, so its -1 is intended.
    EXPECT_EQ(control("ResetBut")->parameter, -1);
    // Every host parameter has a control.
    for (int entry = 0; entry < kNumControlsVST; ++entry)
        EXPECT_NE(params[static_cast<std::size_t>(entry)].m_nControl, -1) << entry;
}
