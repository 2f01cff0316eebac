#pragma once
// A small event-reader base over one expat parser: expat's callbacks are forwarded to virtual
// operations, which do nothing unless a derived reader overrides them.
#include <cstddef>
#include <exception>
#include <string>

struct XML_ParserStruct;

namespace platform {

struct ExpatCallbacks;

class ExpatParser {
public:
    ExpatParser();
    virtual ~ExpatParser();
    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;

    // Hands one piece of text to the parser; false on a parse error, after which errorCode(),
    // errorMessage() and errorLine() describe it. Events of the piece are delivered before this
    // returns. An exception thrown by an event operation stops the parser and is rethrown from
    // here. After an error or an exception only reset() makes the parser usable again.
    bool feed(const char* data, std::size_t size, bool isFinal);

    // Drops the parser and starts a fresh one (no open elements, line 1).
    void reset();

    int errorCode() const;
    std::string errorMessage() const;
    unsigned long errorLine() const;

protected:
    virtual void startElement(const char* name, const char** attributes);
    virtual void endElement(const char* name);
    virtual void charData(const char* text, int length);
    virtual void processingInstruction(const char* target, const char* data);
    virtual void defaultHandler(const char* text, int length);
    virtual int notStandaloneHandler();
    virtual void unparsedEntityDecl(const char* entityName, const char* base, const char* systemId,
                                    const char* publicId, const char* notationName);
    virtual void notationDecl(const char* notationName, const char* base, const char* systemId,
                              const char* publicId);
    virtual void startNamespace(const char* prefix, const char* uri);
    virtual void endNamespace(const char* prefix);

private:
    friend struct ExpatCallbacks;

    void create();
    void destroy();

    XML_ParserStruct* m_parser = nullptr;
    // Thrown by an event operation; expat's C frames must not be unwound.
    std::exception_ptr m_pending;
};

} // namespace platform
