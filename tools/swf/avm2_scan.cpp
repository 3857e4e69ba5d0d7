/*
 * Reads a block of ActionScript 3 bytecode from start to end and lists the calls to flash.system's
 * fscommand. The constant pools come first, because names and strings are stored as indices into
 * them. Classes and scripts then give methods readable labels, and the bodies at the end are
 * walked with a model of the operand stack that knows only constant strings. All sections share
 * one reader and have no offsets, so each must be consumed exactly, even where its values are not
 * used.
 */
#include "avm2_scan.h"

#include <optional>
#include <string>

namespace guide::swf {
namespace {

// What a straight-line read knows of a value on the operand stack: a string, or nothing.
using Value = std::optional<std::string>;

struct Multiname {
    std::uint32_t name = 0;            // string index
    std::vector<std::uint32_t> namespaces;  // namespace indices
};

// The operand bytes of each instruction that has any, so that a method body can be walked.
enum class Operands { kNone, kU30, kU30U30, kU8, kS24, kSwitch, kDebug, kUnknown };

// The answer must match the instruction's real size, or the walk would take the next operand byte
// for an instruction.
Operands OperandsOf(std::uint8_t op) {
    switch (op) {
        case 0x04: case 0x05: case 0x06: case 0x08: case 0x25: case 0x2C: case 0x2D: case 0x2E:
        case 0x2F: case 0x31: case 0x40: case 0x41: case 0x42: case 0x49: case 0x53: case 0x55:
        case 0x56: case 0x58: case 0x59: case 0x5A: case 0x5D: case 0x5E: case 0x5F: case 0x60:
        case 0x61: case 0x62: case 0x63: case 0x66: case 0x68: case 0x6A: case 0x6C: case 0x6D:
        case 0x6E: case 0x6F: case 0x80: case 0x86: case 0x92: case 0x94: case 0xB2: case 0xC2:
        case 0xC3: case 0xF0: case 0xF1: case 0xF2:
            return Operands::kU30;
        case 0x32: case 0x43: case 0x44: case 0x45: case 0x46: case 0x4A: case 0x4C: case 0x4E:
        case 0x4F:
            return Operands::kU30U30;
        case 0x24: case 0x65:
            return Operands::kU8;
        case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12: case 0x13:
        case 0x14: case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: case 0x1A:
            return Operands::kS24;
        case 0x1B: return Operands::kSwitch;
        case 0xEF: return Operands::kDebug;
        default:
            if ((op >= 0x01 && op <= 0x03) || op == 0x07 || op == 0x09 || (op >= 0x1C && op <= 0x1F) ||
                (op >= 0x20 && op <= 0x23) || (op >= 0x26 && op <= 0x2B) || op == 0x30 ||
                (op >= 0x35 && op <= 0x3E) || op == 0x47 || op == 0x48 || (op >= 0x50 && op <= 0x52) ||
                op == 0x57 || op == 0x64 || (op >= 0x70 && op <= 0x78) || (op >= 0x81 && op <= 0x85) ||
                op == 0x87 || (op >= 0x90 && op <= 0x91) || op == 0x93 || (op >= 0x95 && op <= 0xB1) ||
                (op >= 0xB3 && op <= 0xB4) || (op >= 0xC0 && op <= 0xC1) || (op >= 0xC4 && op <= 0xC7) ||
                (op >= 0xD0 && op <= 0xD7))
                return Operands::kNone;
            // Without a known size the next instruction cannot be found, so Code gives up on the
            // rest of that body.
            return Operands::kUnknown;
    }
}

class Abc {
public:
    explicit Abc(ByteReader& in) : in_(in) {}

    void Scan(std::vector<MovieCommand>& commands) {
        in_.U16();  // minor version
        in_.U16();  // major version
        // The order of these calls is the order of the sections in the file. Bodies also relies on
        // the labels that Classes and Scripts have stored.
        ConstantPool();
        Methods();
        Metadata();
        Classes();
        Scripts();
        Bodies(commands);
    }

private:
    // A count read from the file; each item takes at least one byte, so no more can follow.
    std::uint32_t Count() {
        const std::uint32_t count = in_.U30();
        // Checked before the count sizes a vector or drives a loop, so a damaged file cannot ask
        // for a huge allocation. The extra one is for pool counts, which include entry 0 that is
        // not stored.
        if (count > in_.Left() + 1) in_.Fail("a count larger than the bytes left");
        return count;
    }

    void ConstantPool() {
        // Pool counts are one more than the number of stored items: a count of 3 means items 1 and
        // 2, and both 0 and 1 mean none.
        for (std::uint32_t i = 1, n = Count(); i < n; ++i) in_.U30();  // ints
        for (std::uint32_t i = 1, n = Count(); i < n; ++i) in_.U30();  // uints
        for (std::uint32_t i = 1, n = Count(); i < n; ++i) in_.Skip(8, "a double");
        // Entry 0 is filled in by hand so that the indices in the file can be used unchanged; the
        // other pools below do the same.
        strings_.assign(1, "");
        for (std::uint32_t i = 1, n = Count(); i < n; ++i)
            strings_.emplace_back(in_.Bytes(in_.U30(), "a string"));
        namespaces_.assign(1, 0);
        for (std::uint32_t i = 1, n = Count(); i < n; ++i) {
            in_.U8();  // kind
            // Only the string index of the namespace's name is kept.
            namespaces_.push_back(in_.U30());
        }
        namespaceSets_.assign(1, {});
        for (std::uint32_t i = 1, n = Count(); i < n; ++i) {
            std::vector<std::uint32_t> set;
            for (std::uint32_t j = 0, m = Count(); j < m; ++j) set.push_back(in_.U30());
            namespaceSets_.push_back(std::move(set));
        }
        multinames_.assign(1, {});
        // Has to follow the namespace sets, since a Multiname copies its set while being read.
        for (std::uint32_t i = 1, n = Count(); i < n; ++i) multinames_.push_back(ReadMultiname());
    }

    Multiname ReadMultiname() {
        Multiname name;
        switch (const std::uint8_t kind = in_.U8()) {
            case 0x07: case 0x0D:  // QName
                name.namespaces.push_back(in_.U30());
                name.name = in_.U30();
                break;
            // The namespace comes from the stack at run time, so the list stays empty and
            // IsFscommand will not match such a name.
            case 0x0F: case 0x10: name.name = in_.U30(); break;  // RTQName
            case 0x11: case 0x12: break;                         // RTQNameL
            case 0x09: case 0x0E: {                              // Multiname
                name.name = in_.U30();
                const std::uint32_t set = in_.U30();
                // A set index out of range leaves the list empty instead of stopping the read.
                if (set < namespaceSets_.size()) name.namespaces = namespaceSets_[set];
                break;
            }
            case 0x1B: case 0x1C: in_.U30(); break;  // MultinameL
            case 0x1D:                               // a generic type's name
                // Neither the base type nor its parameters are kept, so such a name reads as empty
                // text.
                in_.U30();
                for (std::uint32_t j = 0, m = Count(); j < m; ++j) in_.U30();
                break;
            default: in_.Fail("a name of unknown kind " + std::to_string(kind));
        }
        return name;
    }

    // An index out of range gives an empty string; it is static so that the returned reference
    // stays valid.
    const std::string& StringAt(std::uint32_t index) const {
        static const std::string kNone;
        return index < strings_.size() ? strings_[index] : kNone;
    }

    std::string NameOf(std::uint32_t multiname) const {
        if (multiname >= multinames_.size()) return "?";
        const Multiname& name = multinames_[multiname];
        std::string space;
        // A name with several candidate namespaces is shown without one, as it is not known which
        // applies. With one, the result looks like "flash.system.fscommand".
        if (name.namespaces.size() == 1 && name.namespaces[0] < namespaces_.size())
            space = StringAt(namespaces_[name.namespaces[0]]);
        return space.empty() ? StringAt(name.name) : space + "." + StringAt(name.name);
    }

    bool IsFscommand(std::uint32_t multiname) const {
        if (multiname >= multinames_.size()) return false;
        const Multiname& name = multinames_[multiname];
        if (StringAt(name.name) != "fscommand") return false;
        // One match in the list is enough, because a Multiname holds all the namespaces in which
        // the name may be found.
        for (const std::uint32_t space : name.namespaces)
            if (space < namespaces_.size() && StringAt(namespaces_[space]) == "flash.system")
                return true;
        return false;
    }

    void Methods() {
        // An empty label marks a method that has not been named yet, which Name and Bodies test
        // for.
        methodNames_.assign(Count(), "");
        for (auto& unused : methodNames_) {
            (void)unused;
            const std::uint32_t parameters = Count();
            in_.U30();  // return type
            for (std::uint32_t j = 0; j < parameters; ++j) in_.U30();
            in_.U30();  // name
            const std::uint8_t flags = in_.U8();
            // This flag announces default values for parameters, each a value index and a kind
            // byte.
            if (flags & 0x08)
                for (std::uint32_t j = 0, m = Count(); j < m; ++j) {
                    in_.U30();
                    in_.U8();
                }
            // This flag announces parameter names, one for each parameter and without a count of
            // their own.
            if (flags & 0x80)
                for (std::uint32_t j = 0; j < parameters; ++j) in_.U30();
        }
    }

    void Metadata() {
        for (std::uint32_t i = 0, n = Count(); i < n; ++i) {
            in_.U30();
            for (std::uint32_t j = 0, m = Count(); j < m; ++j) {
                in_.U30();
                in_.U30();
            }
        }
    }

    void Name(std::uint32_t method, const std::string& label) {
        // The first label given to a method stays, and an index out of range is ignored.
        if (method < methodNames_.size() && methodNames_[method].empty()) methodNames_[method] = label;
    }

    // Consumes a list of members and labels the methods among them; owner is the beginning of each
    // label and brings its own separator.
    void Traits(const std::string& owner) {
        for (std::uint32_t i = 0, n = Count(); i < n; ++i) {
            const std::uint32_t name = in_.U30();
            const std::uint8_t kind = in_.U8();
            // The low four bits give the kind of member, the high four are flags.
            switch (kind & 0x0F) {
                case 0: case 6:  // slot, const
                    in_.U30();
                    in_.U30();
                    // The kind byte is present only if the value index is not 0.
                    if (in_.U30()) in_.U8();
                    break;
                case 1: case 2: case 3: {  // method, getter, setter
                    in_.U30();
                    // The number before it is skipped; this one is the method's index. A label
                    // reads like "class Main, method go", without the member's namespace.
                    Name(in_.U30(), owner + "method " + StringAt(multinames_.size() > name ? multinames_[name].name : 0));
                    break;
                }
                case 4: in_.U30(); in_.U30(); break;  // class
                case 5: {                             // function
                    in_.U30();
                    Name(in_.U30(), owner + "function " + NameOf(name));
                    break;
                }
                default: in_.Fail("a trait of unknown kind " + std::to_string(kind & 0x0F));
            }
            // This flag announces a list of metadata indices after the member.
            if (kind & 0x40)
                for (std::uint32_t j = 0, m = Count(); j < m; ++j) in_.U30();
        }
    }

    void Classes() {
        const std::uint32_t count = Count();
        // The instance parts of all classes come before all the static parts, so the names are
        // kept for the second loop.
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string name = "class " + NameOf(in_.U30()) + ", ";
            names.push_back(name);
            in_.U30();  // super class
            // The protected namespace is stored only when its flag is set.
            if (in_.U8() & 0x08) in_.U30();  // protected namespace
            for (std::uint32_t j = 0, m = Count(); j < m; ++j) in_.U30();  // interfaces
            Name(in_.U30(), name + "constructor");
            Traits(name);
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            Name(in_.U30(), names[i] + "static initialiser");
            Traits(names[i] + "static ");
        }
    }

    void Scripts() {
        for (std::uint32_t i = 0, n = Count(); i < n; ++i) {
            const std::uint32_t init = in_.U30();
            // Read before init is labelled, so a label from a member wins if both refer to the
            // same method.
            Traits("script " + std::to_string(i) + ", ");
            Name(init, "script " + std::to_string(i) + ", initialiser");
        }
    }

    void Bodies(std::vector<MovieCommand>& commands) {
        for (std::uint32_t i = 0, n = Count(); i < n; ++i) {
            const std::uint32_t method = in_.U30();
            for (int j = 0; j < 4; ++j) in_.U30();  // stack, locals, scope depths
            const std::uint32_t length = in_.U30();
            if (length > in_.Left()) in_.Fail("a method body's code runs past the bytecode");
            // A reader of its own keeps the walk inside this body's code.
            ByteReader code(in_.Movie(), in_.Position(), in_.Position() + length);
            // The shared reader is moved past the code first, so the next parts are read correctly
            // even if Code stops early.
            in_.Skip(length, "a method body");
            // A method that has no label is shown by its index, for example "method 12".
            const std::string where = method < methodNames_.size() && !methodNames_[method].empty()
                                          ? methodNames_[method]
                                          : "method " + std::to_string(method);
            Code(code, where, commands);
            for (std::uint32_t j = 0, m = Count(); j < m; ++j)
                for (int k = 0; k < 5; ++k) in_.U30();  // an exception handler
            // The body's own members must be read to reach the next body.
            Traits(where + ", ");
        }
    }

    // Follows the instructions in file order without taking branches. Only simple pushes and
    // copies are modelled; most other instructions clear the stack, so an argument is reported as
    // known only when its constant directly leads up to the call.
    void Code(ByteReader& code, const std::string& where, std::vector<MovieCommand>& commands) {
        std::vector<Value> stack;
        const auto pop = [&stack]() -> Value {
            // Popping from an empty model gives an unknown value, as everything below a cleared
            // stack is unknown.
            if (stack.empty()) return std::nullopt;
            Value value = std::move(stack.back());
            stack.pop_back();
            return value;
        };
        const auto push = [&stack](Value value) {
            // Drops the oldest value at 64 entries, so long runs of pushes do not make the model
            // grow further.
            if (stack.size() >= 64) stack.erase(stack.begin());
            stack.push_back(std::move(value));
        };
        while (!code.AtEnd()) {
            const std::uint8_t op = code.U8();
            switch (OperandsOf(op)) {
                case Operands::kUnknown: return;  // the rest cannot be walked
                case Operands::kNone:
                    // The conversions to string further down leave the stack alone, because values
                    // are already held as text.
                    if (op == 0x29) pop();                                     // pop
                    else if (op == 0x2A) { Value top = pop(); push(top); push(top); }  // dup
                    else if (op == 0x20) push("null");
                    else if (op == 0x21) push("undefined");
                    else if (op == 0x26) push("true");
                    else if (op == 0x27) push("false");
                    else if (op >= 0xD0 && op <= 0xD3) push(std::nullopt);   // getlocal0-3
                    else if (op == 0x70 || op == 0x85 || op == 0x82) {}    // convert_s, coerce_s, coerce_a
                    else stack.clear();
                    break;
                case Operands::kU8: {
                    const std::uint8_t value = code.U8();
                    // The byte is signed: 0xFF becomes "-1".
                    if (op == 0x24) push(std::to_string(static_cast<std::int8_t>(value)));
                    else stack.clear();
                    break;
                }
                case Operands::kU30: {
                    const std::uint32_t operand = code.U30();
                    // Finding a property or reading a local pushes an unknown value. In the signed
                    // 16-bit push, an operand of 65535 becomes "-1". Debug marks and the type
                    // coercion change nothing.
                    if (op == 0x2C) push(StringAt(operand));                   // pushstring
                    else if (op == 0x5D || op == 0x5E || op == 0x60 || op == 0x62) push(std::nullopt);
                    else if (op == 0x25) push(std::to_string(static_cast<std::int16_t>(operand)));
                    else if (op == 0xF0 || op == 0xF1 || op == 0xF2 || op == 0x80) {}
                    else stack.clear();
                    break;
                }
                case Operands::kU30U30: {
                    const std::uint32_t name = code.U30();
                    const std::uint32_t count = code.U30();
                    // Both the call that returns a value and the one that drops it count. With
                    // other argument counts the call is not listed.
                    if ((op == 0x4F || op == 0x46) && IsFscommand(name) && count >= 1 && count <= 2) {
                        // The last argument is on top. After pushing "open" and "a.txt", a call
                        // with two arguments pops "a.txt" first and then "open". With one
                        // argument, the missing one is a known empty string.
                        const Value argument = count == 2 ? pop() : Value("");
                        const Value command = pop();
                        commands.push_back({where, command, argument});
                    }
                    // The receiver and any result are not followed, so nothing is known after a
                    // call.
                    stack.clear();
                    break;
                }
                // Code after a branch may also be reached from elsewhere with other values, so
                // nothing is carried over it.
                case Operands::kS24: code.Skip(3, "a branch"); stack.clear(); break;
                case Operands::kSwitch: {
                    code.Skip(3, "a switch");
                    const std::uint32_t cases = code.U30();
                    // Tested by division before multiplying, so a huge count cannot overflow the
                    // product below.
                    if (cases > code.Left() / 3) code.Fail("a switch's cases run past the code");
                    // The stored count is one less than the number of case offsets: a count of 2
                    // means three offsets, 9 bytes.
                    code.Skip((cases + 1) * 3u, "a switch");
                    stack.clear();
                    break;
                }
                case Operands::kDebug:
                    // Four operands are read only to pass over them; the stack stays as it was,
                    // since debug information does not touch it.
                    code.U8();
                    code.U30();
                    code.U8();
                    code.U30();
                    break;
            }
        }
    }

    // A reference to the reader ScanAbc owns, which outlives this object.
    ByteReader& in_;
    std::vector<std::string> strings_;
    std::vector<std::uint32_t> namespaces_;
    std::vector<std::vector<std::uint32_t>> namespaceSets_;
    std::vector<Multiname> multinames_;
    // Indexed by method number, the same number a body names at its start.
    std::vector<std::string> methodNames_;
};

}  // namespace

void ScanAbc(ByteReader in, std::vector<MovieCommand>& commands) { Abc(in).Scan(commands); }

}  // namespace guide::swf
