/// <summary>
/// The domain model of the inventory: products, suppliers and stock movements,
/// with the interfaces through which observers and reports see them.</summary>
unit Inv.Model;

{$I Inventory.inc}

interface

uses
  System.SysUtils, System.Classes, Inv.Types;

type
  /// <summary>Anything the inventory keeps under a unique number.</summary>
  IIdentifiable = interface
    ['{8E0C5B31-3F2A-4D6E-9B57-1C2D4A6F7E01}']
    function GetId: Integer;
    property Id: Integer read GetId;
  end;

  /// <summary>A stock item as observers and reports see it.</summary>
  IStockItem = interface(IIdentifiable)
    ['{5A7D2E94-0B6C-4F13-8E2A-9D3B7C1F6A52}']
    function GetSku: TSku;
    function GetName: string;
    function GetQuantity: Integer;
    function GetUnitPrice: TMoney;
    /// <summary>Quantity times unit price.</summary>
    function StockValue: TMoney;
    property Sku: TSku read GetSku;
    property Name: string read GetName;
    property Quantity: Integer read GetQuantity;
    property UnitPrice: TMoney read GetUnitPrice;
  end;

  /// <summary>Told about every change of a stock item's quantity.</summary>
  IStockObserver = interface
    ['{C41F8B07-6D25-4A9E-B3C8-2E5F0A7D9B14}']
    procedure StockChanged(const AItem: IStockItem; AOldQuantity: Integer);
  end;

  /// <summary>The base of every object the repositories keep.</summary>
  /// <remarks>Its lifetime belongs to its repository, not to reference counting:
  /// an interface reference to an entity never frees it.</remarks>
  TEntity = class(TObject, IInterface, IIdentifiable)
  private
    FId: Integer;
  protected
    function QueryInterface(const IID: TGUID; out Obj): HResult; stdcall;
    function _AddRef: Integer; stdcall;
    function _Release: Integer; stdcall;
    function GetId: Integer;
  public
    constructor Create(AId: Integer); virtual;
    /// <summary>One line that names the entity in lists and logs.</summary>
    function DisplayText: string; virtual; abstract;
    property Id: Integer read FId;
  end;

  /// <summary>A product kept in stock.</summary>
  TProduct = class(TEntity, IStockItem)
  private
    FSku: TSku;
    FName: string;
    FCategory: TStockCategory;
    FUnitPrice: TMoney;
    FQuantity: Integer;
    FReorderLevel: Integer;
    FOnQuantityChanged: TNotifyEvent;
    procedure SetName(const Value: string);
    procedure SetQuantity(Value: Integer);
    function GetSku: TSku;
    function GetName: string;
    function GetQuantity: Integer;
    function GetUnitPrice: TMoney;
  public
    constructor Create(AId: Integer; const ASku: TSku; const AName: string;
      ACategory: TStockCategory; const AUnitPrice: TMoney); reintroduce;
    function DisplayText: string; override;
    function StockValue: TMoney;
    /// <summary>True when the quantity has fallen to the reorder level or below.</summary>
    function NeedsReorder: Boolean;
    property Sku: TSku read FSku;
    property Name: string read FName write SetName;
    property Category: TStockCategory read FCategory write FCategory;
    property UnitPrice: TMoney read FUnitPrice write FUnitPrice;
    /// <summary>Units in stock; never negative.</summary>
    property Quantity: Integer read FQuantity write SetQuantity;
    property ReorderLevel: Integer read FReorderLevel write FReorderLevel default 5;
    property OnQuantityChanged: TNotifyEvent read FOnQuantityChanged write FOnQuantityChanged;
  end;

  /// <summary>A company that delivers goods of some categories.</summary>
  TSupplier = class(TEntity)
  private
    FName: string;
    FEmail: string;
    FCategories: TStockCategories;
  public
    constructor Create(AId: Integer; const AName, AEmail: string;
      ACategories: TStockCategories); reintroduce;
    function DisplayText: string; override;
    function Delivers(ACategory: TStockCategory): Boolean;
    property Name: string read FName;
    property Email: string read FEmail write FEmail;
    property Categories: TStockCategories read FCategories write FCategories;
  end;

  /// <summary>One change of stock, as the movement journal keeps it.</summary>
  TStockMovement = class(TEntity)
  private
    FProduct: TProduct;
    FKind: TMovementKind;
    FQuantity: Integer;
    FTimestamp: TDateTime;
    FNote: string;
  public
    constructor Create(AId: Integer; AProduct: TProduct; AKind: TMovementKind;
      AQuantity: Integer; const ANote: string); reintroduce;
    function DisplayText: string; override;
    property Product: TProduct read FProduct;
    property Kind: TMovementKind read FKind;
    property Quantity: Integer read FQuantity;   // as entered; the sign comes from Kind
    property Timestamp: TDateTime read FTimestamp;
    property Note: string read FNote;
  end;

implementation

{ TEntity }

constructor TEntity.Create(AId: Integer);
begin
  inherited Create;
  FId := AId;
end;

function TEntity.GetId: Integer;
begin
  Result := FId;
end;

function TEntity.QueryInterface(const IID: TGUID; out Obj): HResult;
begin
  if GetInterface(IID, Obj) then
    Result := S_OK
  else
    Result := E_NOINTERFACE;
end;

function TEntity._AddRef: Integer;
begin
  Result := -1;
end;

function TEntity._Release: Integer;
begin
  Result := -1;
end;

{ TProduct }

constructor TProduct.Create(AId: Integer; const ASku: TSku; const AName: string;
  ACategory: TStockCategory; const AUnitPrice: TMoney);
begin
  inherited Create(AId);
  FSku := ASku;
  SetName(AName);
  FCategory := ACategory;
  FUnitPrice := AUnitPrice;
  FReorderLevel := 5;
end;

procedure TProduct.SetName(const Value: string);
begin
  if Trim(Value) = '' then
    raise EValidationError.Create('A product needs a name');
  FName := Trim(Value);
end;

procedure TProduct.SetQuantity(Value: Integer);
begin
  {DONE 2 -oQA -cStock: reject negative quantities}
  if Value < 0 then
    raise EValidationError.CreateFmt('The quantity of %s cannot become negative', [FSku.Value]);
  if Value <> FQuantity then
  begin
    FQuantity := Value;
    if Assigned(FOnQuantityChanged) then
      FOnQuantityChanged(Self);
  end;
end;

function TProduct.GetSku: TSku;
begin
  Result := FSku;
end;

function TProduct.GetName: string;
begin
  Result := FName;
end;

function TProduct.GetQuantity: Integer;
begin
  Result := FQuantity;
end;

function TProduct.GetUnitPrice: TMoney;
begin
  Result := FUnitPrice;
end;

function TProduct.DisplayText: string;
begin
  Result := Format('%s  %s (%d in stock)', [FSku.Value, FName, FQuantity]);
end;

function TProduct.StockValue: TMoney;
begin
  Result := FUnitPrice * FQuantity;
end;

function TProduct.NeedsReorder: Boolean;
begin
  // Services are never reordered, whatever their count says.
  Result := FCategory.IsPhysical and (FQuantity <= FReorderLevel);
end;

{ TSupplier }

constructor TSupplier.Create(AId: Integer; const AName, AEmail: string;
  ACategories: TStockCategories);
begin
  inherited Create(AId);
  FName := AName;
  FEmail := AEmail;
  FCategories := ACategories;
end;

function TSupplier.DisplayText: string;
begin
  Result := FName;
  if FEmail <> '' then
    Result := Result + ' <' + FEmail + '>';
end;

function TSupplier.Delivers(ACategory: TStockCategory): Boolean;
begin
  Result := ACategory in FCategories;
end;

{ TStockMovement }

constructor TStockMovement.Create(AId: Integer; AProduct: TProduct; AKind: TMovementKind;
  AQuantity: Integer; const ANote: string);
begin
  inherited Create(AId);
  Assert(AProduct <> nil, 'A movement needs a product');
  FProduct := AProduct;
  FKind := AKind;
  FQuantity := AQuantity;
  FTimestamp := Now;
  FNote := ANote;
end;

function TStockMovement.DisplayText: string;
begin
  Result := Format('%s  %-10s %5d  %s', [FormatDateTime('yyyy-mm-dd hh:nn', FTimestamp),
    MovementNames[FKind], FQuantity, FProduct.Name]);
  {TODO 3 -oMarta -cReports: show the user who booked the movement}
  if FNote <> '' then
    Result := Result + '  (' + FNote + ')';
end;

end.
