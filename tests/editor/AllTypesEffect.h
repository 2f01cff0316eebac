#pragma once
// A framework effect with four store entries (Gain, Freq and Mode are host parameters, Level is
// not) and an editor on one of our test descriptions, the one with every control type unless
// told otherwise. The effect owns its editor, as in the module.
#include "editor/framework/EditorBasis.h"
#include "editor/product/WKSorvaneEditor.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/framework/PluginBasis.h"

#include <memory>

namespace alltypes {

inline constexpr int kAllTypesDescription = 2004;
inline constexpr int kFaultsDescription = 2005;
inline constexpr int kGain = 0, kFreq = 1, kMode = 2, kLevel = 3;
inline constexpr int kHostParameters = 3;

struct Options {
    audioMasterCallback host = nullptr;
    int description = kAllTypesDescription;
    // What the editor takes for the number of host parameters (the effect always has three).
    int editorHostParameters = kHostParameters;
    // The product's editor instead of a plain one on the same description.
    bool productEditor = false;
};

class PlainEditor : public CEditorBasis {
public:
    PlainEditor(AudioEffect* fx, COpcodesBasis* store, const UIResourceDescriptor* d,
                int hostParameters)
        : CEditorBasis(fx, store, d) {
        m_nVstParameters = hostParameters;
    }
};

class Effect : public CPluginBasis {
public:
    explicit Effect(const Options& options = {})
        : CPluginBasis(options.host, 2, 2, vstFourCC('T', 'e', 's', 't'), kHostParameters,
                       kHostParameters, 1),
          m_options(options), m_descriptor{options.description, options.description,
                                           options.description, "test"} {}
    void rebuildAlgorithm() override {}
    void createComponents() override {
        setOpcodes(std::make_unique<COpcodesBasis>(4));
        CEditorBasis* e =
            m_options.productEditor
                ? static_cast<CEditorBasis*>(new WKSorvaneEditor(this, getOpcodes(), &m_descriptor))
                : new PlainEditor(this, getOpcodes(), &m_descriptor,
                                  m_options.editorHostParameters);
        e->preloadResources();
        initPrograms();
    }
    void editorParameterChanged(VstInt32 index, float value) override {
        static_cast<CEditorBasis*>(editor)->setParameter(index, value);
    }
    CEditorBasis* basisEditor() const { return static_cast<CEditorBasis*>(editor); }

private:
    Options m_options;
    UIResourceDescriptor m_descriptor;
};

} // namespace alltypes
