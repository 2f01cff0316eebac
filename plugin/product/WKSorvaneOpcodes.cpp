/*
 * Sizes the base store for all kNumControls entries, so meters and histogram get positions beside
 * the host parameters.
 */
#include "plugin/product/WKSorvaneOpcodes.h"

WKSorvaneOpcodes::WKSorvaneOpcodes() : COpcodesBasis(kNumControls) {}

WKSorvaneOpcodes::~WKSorvaneOpcodes() = default;
