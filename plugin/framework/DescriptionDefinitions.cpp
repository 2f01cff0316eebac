/*
 * Takes the description through loading, deciphering and parsing in local buffers, and touches the
 * store in the last step, once a full set of records exists.
 */
#include "plugin/framework/DescriptionDefinitions.h"

#include "platform/MessageBox.h"
#include "platform/resources/ResourceTable.h"
#include "plugin/framework/OpcodesBasis.h"
#include "uidesc/DescriptionKeys.h"
#include "uidesc/StreamDecipher.h"
#include "uidesc/XmlParser.h"

#include <sstream>
#include <string>
#include <vector>

bool loadDescriptionDefinitions(COpcodesBasis& store, int resourceId) {
    try {
        const auto bytes = platform::loadResource(resourceId, "BINARY");
        std::istringstream cipher(std::string(bytes.begin(), bytes.end()));
        std::stringstream text;
        StreamDecipher(kDescriptionKey.data()).decipher(cipher, text);
        XmlParser reader;
        reader.parse(text);
        // Sized from the parser's own count, so the same number bounds the copy below.
        std::vector<ParameterRecord> records(static_cast<std::size_t>(reader.getNumParameters()));
        reader.getParameters(records.data(), reader.getNumParameters());
        // Passing false lets the values in the records replace those the store holds.
        store.loadDefinitions(records.data(), static_cast<int>(records.size()), false);
        return true;
    } catch (const platform::ResourceNotFound&) {
        return false;
    } catch (const XmlParseError&) {
        platform::showMessageBox("WKSorvane6", "Error 21");
        return false;
    }
}
