/*
 * Declares the protocol's fixed records as structs whose byte image is copied straight to and from
 * payloads. At compile time it checks that each record's size and key field offsets match the
 * wire. Each String<N> takes N + 1 bytes, as the asserted offsets show, and reserved gaps put
 * every Money and DateTime field at a multiple of 8. In each record holding such a field, any tail
 * padding brings the size to a multiple of 8. Reserved members and Kind default to zero, so a
 * default-built record sends zeros there.
 */
#pragma once

#include "base/Enums.h"
#include "link/WireTypes.h"

#include <cstddef>
#include <type_traits>

// The fixed-layout records of the station protocol. Every record is its exact memory image on the
// wire: fields at fixed offsets, reserved gaps and tails zero when sent and ignored when received.
// Field names follow the protocol's own.

struct TLoginRec
{
    // Fifty characters of room take 51 bytes on the wire: Password starts at offset 51 and the
    // record is 102 bytes.
    Wire::String<50> UserName;
    Wire::String<50> Password; // plain text
};

struct TCodeRec
{
    Wire::String<50> Code;
};

struct THelloRec
{
    // The station's computer name; a ticket station appends "§(pwd)" and its access password.
    Wire::String<100> Name;
    quint8 Kind = 0; // 0 station, 1 ticket station
    // Guid follows Kind directly at offset 102 and runs 39 bytes, for a total of 141.
    Wire::String<38> Guid;
};

struct TAccountDataRec
{
    Wire::String<50> UserName;
    Wire::String<50> FirstName;
    Wire::String<50> LastName;
    // Seven reserved bytes carry LastName's end from 153 to 160, so Birthday starts on a multiple
    // of 8.
    Wire::Reserved<7> reserved1{};
    Wire::DateTime Birthday;
    Wire::String<250> Adress;
    Wire::String<50> Zip;
    Wire::String<50> City;
    Wire::String<50> Phone;
    Wire::String<100> Mail;
    Wire::String<50> Password; // the stored digest from the server, plain text from a station
    // A one-byte Boolean at 724; the three reserved bytes after it bring the record to 728.
    Wire::Boolean PasswordChanged;
    Wire::Reserved<3> reserved2{};
};

struct TSessionStatusRec
{
    Wire::DateTime StartTime;
    Wire::Money StartCredit;
    Wire::Boolean TimeFree;
    // TimeFree takes one byte at 16, and seven reserved bytes move TimeValue to 24.
    Wire::Reserved<7> reserved1{};
    Wire::DateTime TimeValue; // duration: time left for prepaid kinds, time used otherwise
    Wire::Money Cost;
    Wire::Money CreditLeft;
    Wire::Boolean CreditLimited;
    // CreditLimited at 48 plus seven reserved bytes puts CreditAboveLimit at 56, ending the record
    // at 64.
    Wire::Reserved<7> reserved2{};
    Wire::Money CreditAboveLimit;
};

struct TSessionInfoRec
{
    Wire::String<50> AccountName;
    // AccountName ends at 51; five reserved bytes bring StartTime to 56.
    Wire::Reserved<5> reserved1{};
    Wire::DateTime StartTime;
    Wire::DateTime Duration;
    Wire::Boolean TimeFree;
    Wire::Reserved<7> reserved2{};
    Wire::DateTime TimeLeft;
    Wire::Money StartCredit;
    Wire::Money CreditLeft;
    // Sixteen reserved bytes sit between CreditLeft, which ends at 104, and SalesTotal at 120.
    Wire::Reserved<16> reserved3{};
    Wire::Money SalesTotal;
    Wire::Money TimeCost;
    Wire::Money Cost;
};

struct TSaleRec
{
    Wire::DateTime Date;
    Wire::String<100> WareName;
    // Both enums take one byte, at 109 and 110; one reserved byte then puts WareID at 112.
    Wire::Enum<TWareType> WareType;
    Wire::Enum<TPayType> PayType;
    Wire::Reserved<1> reserved1{};
    Wire::Integer WareID; // -1 when none
    Wire::Integer Quantity;
    Wire::Money PercentVAT;
    Wire::Money Amount;
    Wire::Money PayAmount;
};

struct TOrderRec
{
    Wire::Integer ProdID;
    Wire::Integer Quantity;
    Wire::Money Price;
    Wire::String<100> ProdName;
    // ProdName runs from 16 to 117; three reserved bytes move PercentVAT to 120, for a total of
    // 128.
    Wire::Reserved<3> reserved1{};
    Wire::Money PercentVAT;
};

struct TProductRec
{
    Wire::Integer ProdID;
    Wire::String<100> ProdName;
    Wire::String<100> ProdGroup;
    // ProdGroup ends at 206; two reserved bytes place Price at 208.
    Wire::Reserved<2> reserved1{};
    Wire::Money Price;
    Wire::Money Cost;
    Wire::Integer Quantity;
    Wire::Integer WarningQuantity;
    Wire::Money PercentVAT;
    Wire::Boolean Show;
    // Show at 240 and seven reserved bytes end the record at 248.
    Wire::Reserved<7> reserved2{};
};

struct TLogHistoryRec
{
    Wire::Integer SessionID;
    Wire::Integer AdminID;
    Wire::Integer ClientID;
    Wire::Integer AccountID;
    Wire::Enum<TSessionType> SessionType;
    // SessionType is one byte at 16, followed by seven reserved bytes up to StartTime at 24.
    Wire::Reserved<7> reserved1{};
    Wire::DateTime StartTime;
    Wire::DateTime EndTime;
    Wire::Integer TactDuration; // charged minutes
    // Four reserved bytes after TactDuration at 40 put Cost at 48.
    Wire::Reserved<4> reserved2{};
    Wire::Money Cost;
};

struct TClientRec
{
    Wire::String<100> Name;
    // Guid starts at 101, right after Name, and runs 39 bytes to 140.
    Wire::String<38> Guid;
};

struct TAppNameRec
{
    Wire::String<100> Name;
};

struct TFlatPricingRec
{
    Wire::String<100> FlatId;
    Wire::String<255> FlatName;
    // FlatName ends at 357, so three reserved bytes put FlatPrice at 360.
    Wire::Reserved<3> reserved1{};
    Wire::Money FlatPrice;
    Wire::Integer Duration; // seconds
    // Duration takes four bytes at 368, and four reserved bytes end the record at 376.
    Wire::Reserved<4> reserved2{};
};

struct TMessageRec
{
    // Kind is the first byte, so Sender starts at 1, Guid at 52 and Text at 91, with no gaps.
    quint8 Kind = 0;
    Wire::String<50> Sender;
    Wire::String<38> Guid;
    Wire::String<250> Text;
};

struct TAccountCashRec
{
    Wire::Money Amount;
    Wire::String<50> UserName;
    Wire::String<50> Password;
    // Password ends at 110; two reserved bytes bring the record to 112.
    Wire::Reserved<2> reserved1{};
};

struct TCreditTransferRec
{
    Wire::String<50> Code;
    Wire::String<50> UserName;
    Wire::String<50> Password;
};

struct TCreditBookedRec
{
    Wire::Enum<TPayType> PayType;
    // PayType is one byte, so seven reserved bytes put Amount at 8.
    Wire::Reserved<7> reserved1{};
    Wire::Money Amount;
};

struct TAccountInfoRec
{
    Wire::String<50> UserName;
    Wire::String<50> Password;
    // Two reserved bytes move Credit from 102 to 104.
    Wire::Reserved<2> reserved1{};
    Wire::Money Credit;
};

struct TTicketRec
{
    Wire::String<50> Code;
    // Code takes 51 bytes and thirteen reserved bytes fill the record to 64.
    Wire::Reserved<13> reserved1{};
};

struct TUserFlatLoginRec
{
    Wire::String<50> UserName;
    Wire::String<50> Password;
    // Password at 51 and FlatId at 102 give 203 bytes, with no gaps.
    Wire::String<100> FlatId;
};

struct TCodeFlatLoginRec
{
    Wire::String<50> Code;
    Wire::String<100> FlatId;
};

// A single Int64 amount (prepaid start, cash top-up, ticket sale).
struct TAmountRec
{
    Wire::Money Amount;
};

// What makes a type a wire record: copied byte for byte, laid out without padding.
template<typename R>
concept WireRecord = std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R> && alignof(R) == 1;

// Fails the build unless the record meets WireRecord and has exactly the given size; the message
// names the record and the size.
#define QUILLON_CHECK_RECORD(Record, size) \
    static_assert(WireRecord<Record>); \
    static_assert(sizeof(Record) == (size), #Record " must be " #size " bytes on the wire")
// offsetof applies because every record is standard layout, which WireRecord demands.
#define QUILLON_CHECK_FIELD(Record, field, offset) \
    static_assert(offsetof(Record, field) == (offset), #Record "::" #field " must sit at offset " #offset)

// Any change to a field type or gap that shifts a record's layout stops the build at one of these
// checks.
QUILLON_CHECK_RECORD(TLoginRec, 102);
QUILLON_CHECK_FIELD(TLoginRec, Password, 51);
QUILLON_CHECK_RECORD(TCodeRec, 51);
QUILLON_CHECK_RECORD(THelloRec, 141);
QUILLON_CHECK_FIELD(THelloRec, Kind, 101);
QUILLON_CHECK_FIELD(THelloRec, Guid, 102);
QUILLON_CHECK_RECORD(TAccountDataRec, 728);
QUILLON_CHECK_FIELD(TAccountDataRec, FirstName, 51);
QUILLON_CHECK_FIELD(TAccountDataRec, LastName, 102);
QUILLON_CHECK_FIELD(TAccountDataRec, Birthday, 160);
QUILLON_CHECK_FIELD(TAccountDataRec, Adress, 168);
QUILLON_CHECK_FIELD(TAccountDataRec, Zip, 419);
QUILLON_CHECK_FIELD(TAccountDataRec, City, 470);
QUILLON_CHECK_FIELD(TAccountDataRec, Phone, 521);
QUILLON_CHECK_FIELD(TAccountDataRec, Mail, 572);
QUILLON_CHECK_FIELD(TAccountDataRec, Password, 673);
QUILLON_CHECK_FIELD(TAccountDataRec, PasswordChanged, 724);
QUILLON_CHECK_RECORD(TSessionStatusRec, 64);
QUILLON_CHECK_FIELD(TSessionStatusRec, StartCredit, 8);
QUILLON_CHECK_FIELD(TSessionStatusRec, TimeFree, 16);
QUILLON_CHECK_FIELD(TSessionStatusRec, TimeValue, 24);
QUILLON_CHECK_FIELD(TSessionStatusRec, Cost, 32);
QUILLON_CHECK_FIELD(TSessionStatusRec, CreditLeft, 40);
QUILLON_CHECK_FIELD(TSessionStatusRec, CreditLimited, 48);
QUILLON_CHECK_FIELD(TSessionStatusRec, CreditAboveLimit, 56);
QUILLON_CHECK_RECORD(TSessionInfoRec, 144);
QUILLON_CHECK_FIELD(TSessionInfoRec, StartTime, 56);
QUILLON_CHECK_FIELD(TSessionInfoRec, Duration, 64);
QUILLON_CHECK_FIELD(TSessionInfoRec, TimeFree, 72);
QUILLON_CHECK_FIELD(TSessionInfoRec, TimeLeft, 80);
QUILLON_CHECK_FIELD(TSessionInfoRec, StartCredit, 88);
QUILLON_CHECK_FIELD(TSessionInfoRec, CreditLeft, 96);
QUILLON_CHECK_FIELD(TSessionInfoRec, SalesTotal, 120);
QUILLON_CHECK_FIELD(TSessionInfoRec, TimeCost, 128);
QUILLON_CHECK_FIELD(TSessionInfoRec, Cost, 136);
QUILLON_CHECK_RECORD(TSaleRec, 144);
QUILLON_CHECK_FIELD(TSaleRec, WareName, 8);
QUILLON_CHECK_FIELD(TSaleRec, WareType, 109);
QUILLON_CHECK_FIELD(TSaleRec, PayType, 110);
QUILLON_CHECK_FIELD(TSaleRec, WareID, 112);
QUILLON_CHECK_FIELD(TSaleRec, Quantity, 116);
QUILLON_CHECK_FIELD(TSaleRec, PercentVAT, 120);
QUILLON_CHECK_FIELD(TSaleRec, Amount, 128);
QUILLON_CHECK_FIELD(TSaleRec, PayAmount, 136);
QUILLON_CHECK_RECORD(TOrderRec, 128);
QUILLON_CHECK_FIELD(TOrderRec, Quantity, 4);
QUILLON_CHECK_FIELD(TOrderRec, Price, 8);
QUILLON_CHECK_FIELD(TOrderRec, ProdName, 16);
QUILLON_CHECK_FIELD(TOrderRec, PercentVAT, 120);
QUILLON_CHECK_RECORD(TProductRec, 248);
QUILLON_CHECK_FIELD(TProductRec, ProdName, 4);
QUILLON_CHECK_FIELD(TProductRec, ProdGroup, 105);
QUILLON_CHECK_FIELD(TProductRec, Price, 208);
QUILLON_CHECK_FIELD(TProductRec, Cost, 216);
QUILLON_CHECK_FIELD(TProductRec, Quantity, 224);
QUILLON_CHECK_FIELD(TProductRec, WarningQuantity, 228);
QUILLON_CHECK_FIELD(TProductRec, PercentVAT, 232);
QUILLON_CHECK_FIELD(TProductRec, Show, 240);
QUILLON_CHECK_RECORD(TLogHistoryRec, 56);
QUILLON_CHECK_FIELD(TLogHistoryRec, AdminID, 4);
QUILLON_CHECK_FIELD(TLogHistoryRec, ClientID, 8);
QUILLON_CHECK_FIELD(TLogHistoryRec, AccountID, 12);
QUILLON_CHECK_FIELD(TLogHistoryRec, SessionType, 16);
QUILLON_CHECK_FIELD(TLogHistoryRec, StartTime, 24);
QUILLON_CHECK_FIELD(TLogHistoryRec, EndTime, 32);
QUILLON_CHECK_FIELD(TLogHistoryRec, TactDuration, 40);
QUILLON_CHECK_FIELD(TLogHistoryRec, Cost, 48);
QUILLON_CHECK_RECORD(TClientRec, 140);
QUILLON_CHECK_FIELD(TClientRec, Guid, 101);
QUILLON_CHECK_RECORD(TAppNameRec, 101);
QUILLON_CHECK_RECORD(TFlatPricingRec, 376);
QUILLON_CHECK_FIELD(TFlatPricingRec, FlatName, 101);
QUILLON_CHECK_FIELD(TFlatPricingRec, FlatPrice, 360);
QUILLON_CHECK_FIELD(TFlatPricingRec, Duration, 368);
QUILLON_CHECK_RECORD(TMessageRec, 342);
QUILLON_CHECK_FIELD(TMessageRec, Sender, 1);
QUILLON_CHECK_FIELD(TMessageRec, Guid, 52);
QUILLON_CHECK_FIELD(TMessageRec, Text, 91);
QUILLON_CHECK_RECORD(TAccountCashRec, 112);
QUILLON_CHECK_FIELD(TAccountCashRec, UserName, 8);
QUILLON_CHECK_FIELD(TAccountCashRec, Password, 59);
QUILLON_CHECK_RECORD(TCreditTransferRec, 153);
QUILLON_CHECK_FIELD(TCreditTransferRec, UserName, 51);
QUILLON_CHECK_FIELD(TCreditTransferRec, Password, 102);
QUILLON_CHECK_RECORD(TCreditBookedRec, 16);
QUILLON_CHECK_FIELD(TCreditBookedRec, Amount, 8);
QUILLON_CHECK_RECORD(TAccountInfoRec, 112);
QUILLON_CHECK_FIELD(TAccountInfoRec, Password, 51);
QUILLON_CHECK_FIELD(TAccountInfoRec, Credit, 104);
QUILLON_CHECK_RECORD(TTicketRec, 64);
QUILLON_CHECK_RECORD(TUserFlatLoginRec, 203);
QUILLON_CHECK_FIELD(TUserFlatLoginRec, Password, 51);
QUILLON_CHECK_FIELD(TUserFlatLoginRec, FlatId, 102);
QUILLON_CHECK_RECORD(TCodeFlatLoginRec, 152);
QUILLON_CHECK_FIELD(TCodeFlatLoginRec, FlatId, 51);
QUILLON_CHECK_RECORD(TAmountRec, 8);

#undef QUILLON_CHECK_RECORD
#undef QUILLON_CHECK_FIELD
