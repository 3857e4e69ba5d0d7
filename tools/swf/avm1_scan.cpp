/*
 * Walks action records from first to last without running them, keeping a small model of the stack
 * that holds constants and marks the rest as unknown. When a record would open a URL that begins
 * with the fscommand prefix, the command and its argument are taken from the model and added to
 * the caller's list. Function bodies lie inline in the same bytes, so a list of open blocks tells
 * which function an action belongs to and when the outer stack returns. The constant pool is
 * shared by all blocks.
 */
#include "avm1_scan.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace guide::swf {
namespace {

constexpr std::string_view kPrefix = "fscommand:";

// What a straight-line read knows of a value on the player's stack.
struct Value {
    // kString is known text, and kOther is a constant such as a number or null, whose "+" may not
    // join texts. kPrefixed is a string of which only the beginning is known, and kUnknown carries
    // no text.
    enum class Kind { kString, kOther, kPrefixed, kUnknown } kind = Kind::kUnknown;
    std::string text;  // the string, the other constant as a string, or a known beginning
};

Value Unknown() { return {}; }

// Letter case is ignored, so "FSCommand:exec" matches as well. The length test keeps the loop
// inside the text.
bool StartsWithPrefix(std::string_view text) {
    if (text.size() < kPrefix.size()) return false;
    for (std::size_t i = 0; i < kPrefix.size(); ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) != kPrefix[i])
            return false;
    return true;
}

// A number as ActionScript turns it into a string, where that is plain: whole numbers only.
Value Number(double number) {
    // 12.0 becomes "12", while 0.5, infinities and NaN become unknown. The size limit also keeps
    // the cast to long long in range.
    if (!std::isfinite(number) || std::fabs(number) >= 1e15 || number != std::floor(number))
        return Unknown();
    return {Value::Kind::kOther, std::to_string(static_cast<long long>(number))};
}

class Scan {
public:
    Scan(int version, const std::string& where, std::vector<MovieCommand>& commands)
        : version_(version), commands_(commands) {
        // The outermost block has an end no position reaches, so blocks_.back() is valid
        // throughout the scan.
        blocks_.push_back({SIZE_MAX, where, {}});
    }

    void Run(ByteReader& in) {
        while (!in.AtEnd()) {
            // Has to happen before the action is read, since an action that starts where a
            // function ends belongs to the code around it. A body of 20 bytes at position 100 ends
            // at 120, so the action at 120 is outside.
            CloseBlocks(in.Position());
            const std::uint8_t code = in.U8();
            if (code == 0) break;
            std::size_t length = 0;
            // Codes below 0x80 have no length field and no operands.
            if (code >= 0x80) length = in.U16();
            if (in.Left() < length) in.Fail("an action declares more bytes than its record holds");
            ByteReader body(in.Movie(), in.Position(), in.Position() + length);
            // Moves past the record before it is handled, because Function takes the position of
            // in as the start of the function's body.
            in.Skip(length, "an action");
            Action(code, body, in);
        }
    }

private:
    struct Block {
        std::size_t end;
        std::string where;
        std::vector<Value> outerStack;  // restored when a function body ends
    };

    void CloseBlocks(std::size_t position) {
        // A loop, because nested functions can end at the same position.
        while (blocks_.size() > 1 && position >= blocks_.back().end) {
            stack_ = std::move(blocks_.back().outerStack);
            blocks_.pop_back();
        }
    }

    Value Pop() {
        // An empty model means the value is not known, not that the movie's stack is empty.
        if (stack_.empty()) return Unknown();
        Value value = std::move(stack_.back());
        stack_.pop_back();
        return value;
    }
    void Push(Value value) {
        // A straight-line read needs only the top few values.
        if (stack_.size() >= 64) stack_.erase(stack_.begin());
        stack_.push_back(std::move(value));
    }

    // The url must already have passed StartsWithPrefix, since its first characters are cut off by
    // length: "fscommand:exec" gives "exec".
    void Send(std::string_view url, std::optional<std::string> argument) {
        commands_.push_back({blocks_.back().where, std::string(url.substr(kPrefix.size())),
                             std::move(argument)});
    }

    // One record can push several values, so the operands are read until the record ends and the
    // last one ends up on top.
    void PushValues(ByteReader& body) {
        while (!body.AtEnd()) {
            switch (body.U8()) {
                case 0: Push({Value::Kind::kString, std::string(body.String())}); break;
                case 1: {
                    const std::uint32_t bits = body.U32();
                    float number;
                    std::memcpy(&number, &bits, sizeof number);
                    Push(Number(number));
                    break;
                }
                case 2: Push({Value::Kind::kOther, "null"}); break;
                case 3: Push({Value::Kind::kOther, UndefinedText(version_)}); break;
                // The register number is read only to reach the next value, as register contents
                // are not tracked.
                case 4: body.U8(); Push(Unknown()); break;  // a register
                case 5: {
                    const bool truth = body.U8() != 0;
                    // Before version 5 a truth value turns into "1" or "0" instead of a word.
                    Push({Value::Kind::kOther,
                          version_ >= 5 ? (truth ? "true" : "false") : (truth ? "1" : "0")});
                    break;
                }
                case 6: {  // the high word first
                    const std::uint64_t high = body.U32();
                    const std::uint64_t bits = (high << 32) | body.U32();
                    double number;
                    std::memcpy(&number, &bits, sizeof number);
                    Push(Number(number));
                    break;
                }
                case 7: Push({Value::Kind::kOther, std::to_string(static_cast<std::int32_t>(body.U32()))}); break;
                case 8: PushConstant(body.U8()); break;
                case 9: PushConstant(body.U16()); break;
                default: body.Fail("a pushed value of an unknown type");
            }
        }
    }
    void PushConstant(std::size_t index) {
        // An index beyond the pool makes the value unknown and does not stop the scan.
        if (index < pool_.size()) Push({Value::Kind::kString, pool_[index]});
        else Push(Unknown());
    }

    void Concatenate() {
        // The right operand was pushed last, so it comes off first.
        Value right = Pop();
        Value left = Pop();
        const bool known = left.kind != Value::Kind::kUnknown;
        // "fscommand:ex" and "ec" join to a full string. The left side has to be a string, because
        // with two numbers Add2 adds: 1 and 2 give 3, not "12".
        if (left.kind == Value::Kind::kString &&
            (right.kind == Value::Kind::kString || right.kind == Value::Kind::kOther))
            return Push({Value::Kind::kString, left.text + right.text});
        // The left side is now a string or a known beginning, so its text still begins the result:
        // "fscommand:" plus a variable is kept as kPrefixed.
        if (known && left.kind != Value::Kind::kOther)
            return Push({Value::Kind::kPrefixed, left.text});
        Push(Unknown());
    }

    void GetUrl2() {
        const Value target = Pop();
        const Value url = Pop();
        // A kPrefixed url passes if its known beginning holds the whole prefix; "fscomm" plus a
        // variable is too short and is left out.
        if (url.kind == Value::Kind::kUnknown || !StartsWithPrefix(url.text)) return;
        std::optional<std::string> argument;
        if (target.kind == Value::Kind::kString || target.kind == Value::Kind::kOther)
            argument = target.text;
        // The command's name continues into the unknown part, so even a beginning such as
        // "fscommand:ex" is reported as a command without a known name.
        if (url.kind == Value::Kind::kPrefixed) {
            commands_.push_back({blocks_.back().where, std::nullopt, std::move(argument)});
            return;
        }
        Send(url.text, std::move(argument));
    }

    void Function(ByteReader& body, ByteReader& in, bool second) {
        const std::string name(body.String());
        const std::uint16_t parameters = body.U16();
        if (second) {
            body.U8();   // registers
            body.U16();  // flags
        }
        for (std::uint16_t i = 0; i < parameters; ++i) {
            // In the second form each parameter has a register byte before its name.
            if (second) body.U8();
            body.String();
        }
        const std::uint16_t size = body.U16();
        if (in.Left() < size) body.Fail("a function's body runs past its actions");
        // Pushed before the stack is saved, so that the code after the body finds the function
        // value on its stack.
        if (name.empty()) Push(Unknown());  // an anonymous function is pushed
        // The body follows this record in the same list, so Run reads it next under the longer
        // label, for example "frame 3, function go".
        blocks_.push_back({in.Position() + size,
                           blocks_.back().where + ", function " + (name.empty() ? "(anonymous)" : name),
                           std::move(stack_)});
        // A body starts with nothing known, and a moved-from vector has no guaranteed contents.
        stack_.clear();
    }

    void Action(std::uint8_t code, ByteReader& body, ByteReader& in) {
        switch (code) {
            case 0x83: {  // GetURL
                const std::string_view url = body.String();
                const std::string_view target = body.String();
                // Both texts stand in the record itself, so the stack plays no part and both are
                // known.
                if (StartsWithPrefix(url)) Send(url, std::string(target));
                break;
            }
            case 0x9A: GetUrl2(); break;
            case 0x96: PushValues(body); break;
            case 0x88: {  // ConstantPool: replaces the one before
                pool_.clear();
                const std::uint16_t count = body.U16();
                for (std::uint16_t i = 0; i < count; ++i) pool_.emplace_back(body.String());
                break;
            }
            case 0x9B: Function(body, in, false); break;
            case 0x8E: Function(body, in, true); break;
            case 0x17: Pop(); break;                       // Pop
            case 0x26: Pop(); break;                       // Trace
            // Only the condition is taken off; the scan goes on with the code that runs when the
            // branch is not taken.
            case 0x9D: Pop(); break;                       // If
            case 0x94: Pop(); break;                       // With: its block follows
            case 0x41: Pop(); break;                       // DefineLocal2
            case 0x1D: Pop(); Pop(); break;                // SetVariable
            case 0x3C: Pop(); Pop(); break;                // DefineLocal
            case 0x4F: Pop(); Pop(); Pop(); break;         // SetMember
            // The name is replaced by an unknown value, since variables are not tracked.
            case 0x1C: Pop(); Push(Unknown()); break;      // GetVariable
            case 0x4E: Pop(); Pop(); Push(Unknown()); break;  // GetMember
            case 0x21: case 0x47: Concatenate(); break;    // StringAdd, Add2
            case 0x4B: {                                   // ToString
                Value value = Pop();
                // A number or null becomes a true string here, so a later "+" may join it. A
                // kPrefixed value stays only partly known.
                if (value.kind == Value::Kind::kOther) value.kind = Value::Kind::kString;
                Push(std::move(value));
                break;
            }
            case 0x4C: {                                   // PushDuplicate
                Value value = Pop();
                Push(value);
                Push(std::move(value));
                break;
            }
            case 0x4D: {                                   // StackSwap
                Value top = Pop();
                Value below = Pop();
                Push(std::move(top));
                Push(std::move(below));
                break;
            }
            // No stack effect: timeline control, Try (its blocks follow), StoreRegister.
            case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09:
            case 0x81: case 0x8B: case 0x8C: case 0x8F: case 0x87:
                break;
            default:
                // Unmodelled, a jump or a return: the stack is no longer known.
                stack_.clear();
        }
    }

    int version_;
    std::vector<MovieCommand>& commands_;
    std::vector<Block> blocks_;
    std::vector<Value> stack_;
    std::vector<std::string> pool_;
};

}  // namespace

void ScanActions(ByteReader in, int version, const std::string& where,
                 std::vector<MovieCommand>& commands) {
    Scan(version, where, commands).Run(in);
}

}  // namespace guide::swf
