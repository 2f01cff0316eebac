#pragma once
// Fills the parameter store from the enciphered description among the module's resources.
class COpcodesBasis;

// The parameter definitions of the description resource `resourceId`. A missing resource or a
// malformed description leaves the store as it was and answers false; a malformed one also shows
// "Error 21" as the editor does.
bool loadDescriptionDefinitions(COpcodesBasis& store, int resourceId);
