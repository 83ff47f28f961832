/// <summary>
/// The inventory's operations: receiving, issuing and adjusting stock, searching
/// and counting. The user interface works through TInventoryService only.</summary>
unit Inv.Services;

{$I Inventory.inc}

interface

uses
  System.SysUtils, System.Generics.Collections, Inv.Types, Inv.Model, Inv.Repository;

const
  /// <summary>Movements kept in the journal when the audit is switched off.</summary>
  MaxJournalEntries = 500;

type
  /// <summary>Called after a movement has been booked.</summary>
  TMovementEvent = procedure(Sender: TObject; AMovement: TStockMovement) of object;

  /// <summary>Key figures of the whole store.</summary>
  TStockSummary = record
    ItemCount: Integer;      // products kept
    UnitCount: Integer;      // units of all products together
    TotalValue: TMoney;
    LowStockCount: Integer;  // products at or below their reorder level
    function ToString: string;
  end;

  /// <summary>The operations of the inventory.</summary>
  /// <remarks>Every change of stock is booked as a movement; observers hear of it.</remarks>
  TInventoryService = class
  strict private
    FProducts: TEntityRepository<TProduct>;
    FSuppliers: TEntityRepository<TSupplier>;
    FMovements: TEntityRepository<TStockMovement>;
    FObservers: TList<IStockObserver>;
    FOnMovement: TMovementEvent;
    procedure NotifyObservers(AProduct: TProduct; AOldQuantity: Integer);
    function Book(AProduct: TProduct; AKind: TMovementKind; AQuantity: Integer;
      const ANote: string): TStockMovement;
    class procedure CheckPositive(AQuantity: Integer; const AWhat: string); static;
  public
    constructor Create;
    destructor Destroy; override;

    procedure AddObserver(const AObserver: IStockObserver);
    procedure RemoveObserver(const AObserver: IStockObserver);

    function AddProduct(const ASku, AName: string; ACategory: TStockCategory;
      const AUnitPrice: TMoney): TProduct;
    function AddSupplier(const AName, AEmail: string; ACategories: TStockCategories): TSupplier;
    /// <summary>The product with the SKU; raises EItemNotFound when there is none.</summary>
    function FindProduct(const ASku: string): TProduct;

    procedure Receive(const ASku: string; AQuantity: Integer; const ANote: string = '');
    /// <exception cref="EInsufficientStock">More is asked for than is in stock.</exception>
    procedure Issue(const ASku: string; AQuantity: Integer; const ANote: string = '');
    procedure Adjust(const ASku: string; ANewQuantity: Integer; const ANote: string);

    function Search(const AText: string; ACategories: TStockCategories): TArray<TProduct>;
    /// <summary>Products to reorder, the emptiest first.</summary>
    function LowStockItems: TArray<TProduct>;
    function SuppliersFor(ACategory: TStockCategory): TArray<TSupplier>;
    function Summary: TStockSummary;
    procedure LoadSampleData;

    property Products: TEntityRepository<TProduct> read FProducts;
    property Suppliers: TEntityRepository<TSupplier> read FSuppliers;
    property Movements: TEntityRepository<TStockMovement> read FMovements;
    property OnMovement: TMovementEvent read FOnMovement write FOnMovement;
  end;

implementation

uses
{$IFDEF INVENTORY_TRACE}
  Winapi.Windows,
{$ENDIF}
  System.StrUtils, System.Generics.Defaults;

{$IFDEF INVENTORY_TRACE}
procedure Trace(const AMessage: string);
begin
  OutputDebugString(PChar('Inventory: ' + AMessage));
end;
{$ENDIF}

{ TStockSummary }

function TStockSummary.ToString: string;
begin
  Result := Format('%d products, %d units, worth %s; %d to reorder',
    [ItemCount, UnitCount, TotalValue.ToString, LowStockCount]);
end;

{ TInventoryService }

constructor TInventoryService.Create;
begin
  inherited Create;
  FProducts := TEntityRepository<TProduct>.Create;
  FSuppliers := TEntityRepository<TSupplier>.Create;
  FMovements := TEntityRepository<TStockMovement>.Create;
  FObservers := TList<IStockObserver>.Create;
end;

destructor TInventoryService.Destroy;
begin
  FObservers.Free;
  // The movements refer to the products: free them first.
  FMovements.Free;
  FSuppliers.Free;
  FProducts.Free;
  inherited;
end;

procedure TInventoryService.AddObserver(const AObserver: IStockObserver);
begin
  if not FObservers.Contains(AObserver) then
    FObservers.Add(AObserver);
end;

procedure TInventoryService.RemoveObserver(const AObserver: IStockObserver);
begin
  FObservers.Remove(AObserver);
end;

procedure TInventoryService.NotifyObservers(AProduct: TProduct; AOldQuantity: Integer);
begin
  for var Observer in FObservers do
    Observer.StockChanged(AProduct, AOldQuantity);
end;

class procedure TInventoryService.CheckPositive(AQuantity: Integer; const AWhat: string);
begin
  if AQuantity <= 0 then
    raise EValidationError.CreateFmt('The quantity to %s must be positive', [AWhat]);
end;

function TInventoryService.AddProduct(const ASku, AName: string; ACategory: TStockCategory;
  const AUnitPrice: TMoney): TProduct;
begin
  var Sku := TSku.Parse(ASku);
  if FProducts.Any(
    function(AProduct: TProduct): Boolean
    begin
      Result := AProduct.Sku = Sku;
    end) then
    raise EValidationError.CreateFmt('The SKU %s is taken', [Sku.Value]);
  Result := FProducts.Add(TProduct.Create(FProducts.NextId, Sku, AName, ACategory, AUnitPrice));
end;

function TInventoryService.AddSupplier(const AName, AEmail: string;
  ACategories: TStockCategories): TSupplier;
begin
  Result := FSuppliers.Add(TSupplier.Create(FSuppliers.NextId, AName, AEmail, ACategories));
end;

function TInventoryService.FindProduct(const ASku: string): TProduct;
begin
  var Sku := TSku.Parse(ASku);
  Result := FProducts.FirstOrDefault(
    function(AProduct: TProduct): Boolean
    begin
      Result := AProduct.Sku = Sku;
    end);
  if Result = nil then
    raise EItemNotFound.Create(Sku);
end;

function TInventoryService.Book(AProduct: TProduct; AKind: TMovementKind; AQuantity: Integer;
  const ANote: string): TStockMovement;
var
  OldQuantity: Integer;
begin
  OldQuantity := AProduct.Quantity;
  if AKind = mkAdjustment then
    AProduct.Quantity := AQuantity
  else
    AProduct.Quantity := OldQuantity + MovementSigns[AKind] * AQuantity;

  Result := FMovements.Add(TStockMovement.Create(FMovements.NextId, AProduct, AKind,
    AQuantity, ANote));
{$IFNDEF INVENTORY_AUDIT}
  // Without the audit only the latest movements are kept.
  while FMovements.Count > MaxJournalEntries do
    FMovements.Remove(FMovements[0]);
{$ENDIF}
{$IFDEF INVENTORY_TRACE}
  Trace(Result.DisplayText);
{$ENDIF}

  if Assigned(FOnMovement) then
    FOnMovement(Self, Result);
  NotifyObservers(AProduct, OldQuantity);
end;

procedure TInventoryService.Receive(const ASku: string; AQuantity: Integer; const ANote: string);
begin
  CheckPositive(AQuantity, 'receive');
  Book(FindProduct(ASku), mkReceipt, AQuantity, ANote);
end;

(* TODO 1 -oPeter -cStock: reserve stock for open orders before it is issued *)
procedure TInventoryService.Issue(const ASku: string; AQuantity: Integer; const ANote: string);
begin
  CheckPositive(AQuantity, 'issue');
  var Product := FindProduct(ASku);
  if Product.Quantity < AQuantity then
    raise EInsufficientStock.Create(Product.Sku, AQuantity, Product.Quantity);
  Book(Product, mkIssue, AQuantity, ANote);
end;

procedure TInventoryService.Adjust(const ASku: string; ANewQuantity: Integer; const ANote: string);
begin
  if Trim(ANote) = '' then
    raise EValidationError.Create('An adjustment needs a note that says why');
  Book(FindProduct(ASku), mkAdjustment, ANewQuantity, ANote);
end;

function TInventoryService.Search(const AText: string;
  ACategories: TStockCategories): TArray<TProduct>;
begin
  var Text := Trim(AText);
  Result := FProducts.Where(
    function(AProduct: TProduct): Boolean
    begin
      Result := (AProduct.Category in ACategories) and ((Text = '') or
        ContainsText(AProduct.Name, Text) or ContainsText(AProduct.Sku.Value, Text));
    end);
end;

function TInventoryService.LowStockItems: TArray<TProduct>;
begin
  Result := FProducts.Where(
    function(AProduct: TProduct): Boolean
    begin
      Result := AProduct.NeedsReorder;
    end);
  TArray.Sort<TProduct>(Result, TComparer<TProduct>.Construct(
    function(const Left, Right: TProduct): Integer
    begin
      Result := Left.Quantity - Right.Quantity;
      if Result = 0 then
        Result := CompareText(Left.Name, Right.Name);
    end));
end;

function TInventoryService.SuppliersFor(ACategory: TStockCategory): TArray<TSupplier>;
begin
  Result := FSuppliers.Where(
    function(ASupplier: TSupplier): Boolean
    begin
      Result := ASupplier.Delivers(ACategory);
    end);
end;

function TInventoryService.Summary: TStockSummary;
var
  Totals: TStockSummary;
begin
  Totals := Default(TStockSummary);
  Totals.TotalValue := TMoney.Zero;
  FProducts.ForEach(
    procedure(AProduct: TProduct)
    begin
      Inc(Totals.ItemCount);
      Inc(Totals.UnitCount, AProduct.Quantity);
      Totals.TotalValue := Totals.TotalValue + AProduct.StockValue;
      if AProduct.NeedsReorder then
        Inc(Totals.LowStockCount);
    end);
  Result := Totals;
end;

procedure TInventoryService.LoadSampleData;
begin
  FProducts.BeginUpdate;
  try
    AddSupplier('Northwind Hardware', 'orders@northwind.example', [scHardware, scSpareParts]);
    AddSupplier('Paper & Ink Ltd.', 'sales@paperink.example', [scConsumable]);
    AddSupplier('Brightsoft', '', [scSoftware, scService]);

    AddProduct('HWD-1001', 'Laptop 14"', scHardware, 899.00);
    AddProduct('HWD-1002', 'Docking station', scHardware, 189.50);
    AddProduct('SPR-2001', 'Laptop battery', scSpareParts, 74.90);
    AddProduct('CON-3001', 'Printer paper A4, 500 sheets', scConsumable, 4.79);
    AddProduct('CON-3002', 'Toner cartridge, black', scConsumable, 62.00);
    AddProduct('SOF-4001', 'Office suite licence', scSoftware, 129.00);
    AddProduct('SRV-5001', 'On-site repair, per hour', scService, 85.00);

    Receive('HWD-1001', 12, 'Opening stock');
    Receive('HWD-1002', 4, 'Opening stock');
    Receive('SPR-2001', 9, 'Opening stock');
    Receive('CON-3001', 140, 'Opening stock');
    Receive('CON-3002', 3, 'Opening stock');
    Receive('SOF-4001', 25, 'Opening stock');
    Issue('HWD-1001', 2, 'New starters in accounting');
  finally
    FProducts.EndUpdate;
  end;
end;

end.
