/// <summary>
/// Basic types of the inventory: categories, movement kinds, money, stock keeping
/// units and the exceptions the inventory raises.</summary>
unit Inv.Types;

{$I Inventory.inc}

interface

uses
  System.SysUtils;

const
  /// <summary>Currency of every amount that names none.</summary>
  DefaultCurrency = 'EUR';
  /// <summary>Number of characters of a stock keeping unit (ABC-1234).</summary>
  SkuLength = 8;

type
  /// <summary>The kind of goods a stock item belongs to.</summary>
  TStockCategory = (scHardware, scSoftware, scConsumable, scSpareParts, scService);

  /// <summary>A set of categories, e.g. the ones a supplier delivers.</summary>
  TStockCategories = set of TStockCategory;

  /// <summary>What moved stock into or out of the store.</summary>
  TMovementKind = (mkReceipt, mkIssue, mkAdjustment, mkReturn);

  /// <summary>Display names and properties of the categories.</summary>
  TStockCategoryHelper = record helper for TStockCategory
    function DisplayName: string;
    /// <summary>True for goods that take room on a shelf.</summary>
    function IsPhysical: Boolean;
  end;

  {TODO 2 -oQA -cMoney: support currencies with three decimals (KWD, BHD)}
  /// <summary>An amount of money in cents, with its currency code.</summary>
  /// <remarks>Amounts of different currencies can be neither added nor compared.</remarks>
  TMoney = record
  private
    FCents: Int64;
    FCurrencyCode: string;
    class procedure CheckSameCurrency(const A, B: TMoney); static;
    function GetAmount: Currency;
  public
    constructor Create(ACents: Int64; const ACurrencyCode: string = DefaultCurrency);
    class function Zero(const ACurrencyCode: string = DefaultCurrency): TMoney; static;
    class function FromAmount(AAmount: Currency;
      const ACurrencyCode: string = DefaultCurrency): TMoney; static;
    function IsZero: Boolean; inline;
    function ToString: string;

    class operator Add(const A, B: TMoney): TMoney;
    class operator Subtract(const A, B: TMoney): TMoney;
    class operator Multiply(const A: TMoney; AFactor: Integer): TMoney;
    class operator Equal(const A, B: TMoney): Boolean;
    class operator NotEqual(const A, B: TMoney): Boolean;
    class operator GreaterThan(const A, B: TMoney): Boolean;
    class operator LessThan(const A, B: TMoney): Boolean;
    class operator Implicit(AAmount: Currency): TMoney;

    property Cents: Int64 read FCents;
    property CurrencyCode: string read FCurrencyCode;
    property Amount: Currency read GetAmount;
  end;

  /// <summary>A stock keeping unit: three capital letters, a dash and four digits.</summary>
  /// <remarks>The letters name the product group, the digits number the product.</remarks>
  TSku = record
  strict private
    FValue: string;
  public
    class function TryParse(const AText: string; out ASku: TSku): Boolean; static;
    class function Parse(const AText: string): TSku; static;
    function Prefix: string;
    function IsEmpty: Boolean;
    class operator Implicit(const ASku: TSku): string;
    class operator Equal(const A, B: TSku): Boolean;
    class operator NotEqual(const A, B: TSku): Boolean;
    property Value: string read FValue;
  end;

  /// <summary>Base class of every error the inventory raises.</summary>
  EInventoryError = class(Exception);

  /// <summary>Raised when no stock item has the SKU asked for.</summary>
  EItemNotFound = class(EInventoryError)
  private
    FSku: string;
  public
    constructor Create(const ASku: string);
    property Sku: string read FSku;
  end;

  /// <summary>Raised when more is issued than the store holds.</summary>
  EInsufficientStock = class(EInventoryError)
  private
    FRequested: Integer;
    FAvailable: Integer;
  public
    constructor Create(const ASku: string; ARequested, AAvailable: Integer);
    property Requested: Integer read FRequested;
    property Available: Integer read FAvailable;
  end;

  /// <summary>Raised for input that breaks a rule of the inventory.</summary>
  EValidationError = class(EInventoryError);

const
  CategoryNames: array[TStockCategory] of string =
    ('Hardware', 'Software', 'Consumables', 'Spare parts', 'Services');
  PhysicalCategories: TStockCategories = [scHardware, scConsumable, scSpareParts];
  MovementNames: array[TMovementKind] of string = ('Receipt', 'Issue', 'Adjustment', 'Return');
  /// <summary>Sign of the quantity change of each movement kind; 0 for "as given".</summary>
  MovementSigns: array[TMovementKind] of ShortInt = (1, -1, 0, 1);

resourcestring
  SItemNotFound = 'No stock item has the SKU "%s"';
  SInsufficientStock = 'Cannot issue %d of "%s": only %d in stock';
  SInvalidSku = '"%s" is not a valid SKU (expected e.g. ABC-1234)';
  SCurrencyMismatch = 'Cannot combine amounts in %s and %s';

implementation

{ TStockCategoryHelper }

function TStockCategoryHelper.DisplayName: string;
begin
  Result := CategoryNames[Self];
end;

function TStockCategoryHelper.IsPhysical: Boolean;
begin
  Result := Self in PhysicalCategories;
end;

{ TMoney }

constructor TMoney.Create(ACents: Int64; const ACurrencyCode: string);
begin
  FCents := ACents;
  FCurrencyCode := ACurrencyCode;
end;

class function TMoney.Zero(const ACurrencyCode: string): TMoney;
begin
  Result := TMoney.Create(0, ACurrencyCode);
end;

class function TMoney.FromAmount(AAmount: Currency; const ACurrencyCode: string): TMoney;
begin
  Result := TMoney.Create(Round(AAmount * 100), ACurrencyCode);
end;

class procedure TMoney.CheckSameCurrency(const A, B: TMoney);
begin
  if not SameText(A.FCurrencyCode, B.FCurrencyCode) then
    raise EValidationError.CreateFmt(SCurrencyMismatch, [A.FCurrencyCode, B.FCurrencyCode]);
end;

function TMoney.GetAmount: Currency;
begin
  Result := FCents / 100;
end;

function TMoney.IsZero: Boolean;
begin
  Result := FCents = 0;
end;

function TMoney.ToString: string;
begin
  Result := FormatFloat('#,##0.00', GetAmount) + ' ' + FCurrencyCode;
end;

class operator TMoney.Add(const A, B: TMoney): TMoney;
begin
  CheckSameCurrency(A, B);
  Result := TMoney.Create(A.FCents + B.FCents, A.FCurrencyCode);
end;

class operator TMoney.Subtract(const A, B: TMoney): TMoney;
begin
  CheckSameCurrency(A, B);
  Result := TMoney.Create(A.FCents - B.FCents, A.FCurrencyCode);
end;

class operator TMoney.Multiply(const A: TMoney; AFactor: Integer): TMoney;
begin
  Result := TMoney.Create(A.FCents * AFactor, A.FCurrencyCode);
end;

class operator TMoney.Equal(const A, B: TMoney): Boolean;
begin
  Result := (A.FCents = B.FCents) and SameText(A.FCurrencyCode, B.FCurrencyCode);
end;

class operator TMoney.NotEqual(const A, B: TMoney): Boolean;
begin
  Result := not (A = B);
end;

class operator TMoney.GreaterThan(const A, B: TMoney): Boolean;
begin
  CheckSameCurrency(A, B);
  Result := A.FCents > B.FCents;
end;

class operator TMoney.LessThan(const A, B: TMoney): Boolean;
begin
  CheckSameCurrency(A, B);
  Result := A.FCents < B.FCents;
end;

class operator TMoney.Implicit(AAmount: Currency): TMoney;
begin
  Result := TMoney.FromAmount(AAmount);
end;

{ TSku }

class function TSku.TryParse(const AText: string; out ASku: TSku): Boolean;
var
  I: Integer;
  Candidate: string;
begin
  Candidate := UpperCase(Trim(AText));
  Result := (Length(Candidate) = SkuLength) and (Candidate[4] = '-');
  for I := 1 to 3 do
    Result := Result and CharInSet(Candidate[I], ['A'..'Z']);
  for I := 5 to SkuLength do
    Result := Result and CharInSet(Candidate[I], ['0'..'9']);
  if Result then
    ASku.FValue := Candidate
  else
    ASku.FValue := '';
end;

class function TSku.Parse(const AText: string): TSku;
begin
  if not TryParse(AText, Result) then
    raise EValidationError.CreateResFmt(@SInvalidSku, [AText]);
end;

function TSku.Prefix: string;
begin
  Result := Copy(FValue, 1, 3);
end;

function TSku.IsEmpty: Boolean;
begin
  Result := FValue = '';
end;

class operator TSku.Implicit(const ASku: TSku): string;
begin
  Result := ASku.FValue;
end;

class operator TSku.Equal(const A, B: TSku): Boolean;
begin
  Result := A.FValue = B.FValue;
end;

class operator TSku.NotEqual(const A, B: TSku): Boolean;
begin
  Result := A.FValue <> B.FValue;
end;

{ EItemNotFound }

constructor EItemNotFound.Create(const ASku: string);
begin
  inherited CreateResFmt(@SItemNotFound, [ASku]);
  FSku := ASku;
end;

{ EInsufficientStock }

constructor EInsufficientStock.Create(const ASku: string; ARequested, AAvailable: Integer);
begin
  inherited CreateResFmt(@SInsufficientStock, [ARequested, ASku, AAvailable]);
  FRequested := ARequested;
  FAvailable := AAvailable;
end;

end.
