/*
 * Runs one expat parser and turns its C callbacks into virtual calls on the reader. feed passes
 * text to XML_Parse, which calls the ExpatCallbacks functions before it returns, and these reach
 * the matching virtual operation through guarded. m_pending links the two ends: guarded parks an
 * exception there and feed throws it again once expat's frames are gone.
 */
#include "platform/xml/ExpatParser.h"

#include <expat.h>

#include <climits>
#include <new>

namespace platform {

namespace {

// The cast is exact because create registers this as an ExpatParser pointer; registering a derived
// pointer instead could give a wrong address.
ExpatParser* self(void* userData) {
    return static_cast<ExpatParser*>(userData);
}

} // namespace

// Trampolines: expat calls plain functions with the wrapper as user data. An exception is kept
// and the parser stopped, so that it never travels through expat.
struct ExpatCallbacks {
    template <class F>
    static void guarded(void* u, F&& f) {
        ExpatParser* p = self(u);
        // Expat may still deliver an event or two after being stopped. Skipping them keeps the
        // first exception and spares the reader events after its failure.
        if (p->m_pending)
            return;
        try {
            f(*p);
        } catch (...) {
            p->m_pending = std::current_exception();
            // XML_FALSE makes the stop final rather than a pause, so the running XML_Parse returns
            // an error.
            XML_StopParser(p->m_parser, XML_FALSE);
        }
    }

    static void XMLCALL start(void* u, const XML_Char* name, const XML_Char** atts) {
        guarded(u, [&](ExpatParser& p) { p.startElement(name, atts); });
    }
    static void XMLCALL end(void* u, const XML_Char* name) {
        guarded(u, [&](ExpatParser& p) { p.endElement(name); });
    }
    static void XMLCALL chars(void* u, const XML_Char* s, int len) {
        guarded(u, [&](ExpatParser& p) { p.charData(s, len); });
    }
    static void XMLCALL pi(void* u, const XML_Char* target, const XML_Char* data) {
        guarded(u, [&](ExpatParser& p) { p.processingInstruction(target, data); });
    }
    static void XMLCALL deflt(void* u, const XML_Char* s, int len) {
        guarded(u, [&](ExpatParser& p) { p.defaultHandler(s, len); });
    }
    static int XMLCALL notStandalone(void* u) {
        // Stays 0 when the handler throws or is skipped, which expat also takes as a reason to
        // stop.
        int answer = 0;
        guarded(u, [&](ExpatParser& p) { answer = p.notStandaloneHandler(); });
        return answer;
    }
    static void XMLCALL unparsed(void* u, const XML_Char* entity, const XML_Char* base,
                                 const XML_Char* systemId, const XML_Char* publicId,
                                 const XML_Char* notation) {
        guarded(u, [&](ExpatParser& p) {
            p.unparsedEntityDecl(entity, base, systemId, publicId, notation);
        });
    }
    static void XMLCALL notation(void* u, const XML_Char* name, const XML_Char* base,
                                 const XML_Char* systemId, const XML_Char* publicId) {
        guarded(u, [&](ExpatParser& p) { p.notationDecl(name, base, systemId, publicId); });
    }
    static void XMLCALL nsStart(void* u, const XML_Char* prefix, const XML_Char* uri) {
        guarded(u, [&](ExpatParser& p) { p.startNamespace(prefix, uri); });
    }
    static void XMLCALL nsEnd(void* u, const XML_Char* prefix) {
        guarded(u, [&](ExpatParser& p) { p.endNamespace(prefix); });
    }
};

ExpatParser::ExpatParser() {
    create();
}

ExpatParser::~ExpatParser() {
    destroy();
}

void ExpatParser::create() {
    // No forced encoding: the text is read as UTF-8 unless it declares otherwise.
    m_parser = XML_ParserCreate(nullptr);
    if (!m_parser)
        throw std::bad_alloc();
    // Every callback finds its reader through this pointer. The class cannot be copied, so the
    // address holds for the life of the parser.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &ExpatCallbacks::start, &ExpatCallbacks::end);
    XML_SetCharacterDataHandler(m_parser, &ExpatCallbacks::chars);
    XML_SetProcessingInstructionHandler(m_parser, &ExpatCallbacks::pi);
    // The expanding form, so that registering it does not change how entities are reported.
    XML_SetDefaultHandlerExpand(m_parser, &ExpatCallbacks::deflt);
    XML_SetNotStandaloneHandler(m_parser, &ExpatCallbacks::notStandalone);
    XML_SetUnparsedEntityDeclHandler(m_parser, &ExpatCallbacks::unparsed);
    XML_SetNotationDeclHandler(m_parser, &ExpatCallbacks::notation);
    XML_SetNamespaceDeclHandler(m_parser, &ExpatCallbacks::nsStart, &ExpatCallbacks::nsEnd);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 6)
    // Reparse deferral would hold back the events of a large token until more text arrives;
    // callers expect every event of the pieces fed so far.
    XML_SetReparseDeferralEnabled(m_parser, XML_FALSE);
#endif
}

void ExpatParser::destroy() {
    if (m_parser)
        XML_ParserFree(m_parser);
    // Cleared so that the destructor does not free the parser twice when create throws during
    // reset.
    m_parser = nullptr;
    // An exception left over from the old parser must not surface in a later feed.
    m_pending = nullptr;
}

// Handlers belong to the parser, so create installs them anew. Not to be called from an event
// operation, since that would free the parser expat is still running in.
void ExpatParser::reset() {
    destroy();
    create();
}

bool ExpatParser::feed(const char* data, std::size_t size, bool isFinal) {
    bool ok = true;
    // XML_Parse takes an int length; larger texts go in several calls.
    while (ok && size > static_cast<std::size_t>(INT_MAX)) {
        // These pieces are never final, even if the caller's text is. With INT_MAX + 10 bytes, the
        // first call takes INT_MAX and the call after the loop takes 10 and carries isFinal.
        ok = XML_Parse(m_parser, data, INT_MAX, XML_FALSE) != XML_STATUS_ERROR;
        data += INT_MAX;
        size -= static_cast<std::size_t>(INT_MAX);
    }
    // A size of 0 is still passed on: with isFinal set it ends the document and reveals elements
    // left open.
    if (ok)
        ok = XML_Parse(m_parser, data, static_cast<int>(size), isFinal ? XML_TRUE : XML_FALSE) !=
             XML_STATUS_ERROR;
    // Looked at before ok is returned, as a parser stopped by an exception also reports an error.
    // The member is emptied first so that the exception is thrown once.
    if (m_pending) {
        std::exception_ptr e = m_pending;
        m_pending = nullptr;
        std::rethrow_exception(e);
    }
    return ok;
}

int ExpatParser::errorCode() const {
    return static_cast<int>(XML_GetErrorCode(m_parser));
}

std::string ExpatParser::errorMessage() const {
    const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(m_parser));
    // Expat has no text for "no error" and answers null, which must not reach the std::string
    // constructor.
    return text ? std::string(text) : std::string();
}

unsigned long ExpatParser::errorLine() const {
    return static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser));
}

void ExpatParser::startElement(const char*, const char**) {}
void ExpatParser::endElement(const char*) {}
// An override has to go by the length, as the text has no NUL, and must join the pieces, as one
// run of text can arrive in several calls.
void ExpatParser::charData(const char*, int) {}
void ExpatParser::processingInstruction(const char*, const char*) {}
void ExpatParser::defaultHandler(const char*, int) {}
int ExpatParser::notStandaloneHandler() {
    // Expat reads 0 as a refusal and ends the parse with a not-standalone error; an override
    // answers non-zero to go on.
    return 0;
}
void ExpatParser::unparsedEntityDecl(const char*, const char*, const char*, const char*,
                                     const char*) {}
void ExpatParser::notationDecl(const char*, const char*, const char*, const char*) {}
void ExpatParser::startNamespace(const char*, const char*) {}
void ExpatParser::endNamespace(const char*) {}

} // namespace platform
