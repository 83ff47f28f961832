/// <summary>
/// The main window: the stock list with its filters, the commands that book
/// movements, and a status bar with the store's key figures.</summary>
unit Inv.UI.MainForm;

{$I Inventory.inc}

interface

uses
  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Variants, System.Classes,
  System.Actions, System.UITypes, Vcl.Graphics, Vcl.Controls, Vcl.Forms, Vcl.Dialogs,
  Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.ComCtrls, Vcl.ActnList,
  Inv.Types, Inv.Model, Inv.Services;

type
  /// <summary>The main window of the inventory.</summary>
  /// <remarks>It observes the inventory, so every booked movement shows at once.</remarks>
  TMainForm = class(TForm, IStockObserver)
    pnlFilter: TPanel;
    lblSearch: TLabel;
    edtSearch: TEdit;
    lblCategory: TLabel;
    cbxCategory: TComboBox;
    chkLowStockOnly: TCheckBox;
    lvStock: TListView;
    pnlButtons: TPanel;
    btnReceive: TButton;
    btnIssue: TButton;
    btnAdjust: TButton;
    btnClose: TButton;
    sbStatus: TStatusBar;
    alMain: TActionList;
    actReceive: TAction;
    actIssue: TAction;
    actAdjust: TAction;
    procedure FormCreate(Sender: TObject);
    procedure FormDestroy(Sender: TObject);
    procedure FilterChange(Sender: TObject);
    procedure actReceiveExecute(Sender: TObject);
    procedure actIssueExecute(Sender: TObject);
    procedure actAdjustExecute(Sender: TObject);
    procedure actStockUpdate(Sender: TObject);
    procedure lvStockDblClick(Sender: TObject);
    procedure btnCloseClick(Sender: TObject);
  private
    FInventory: TInventoryService;
    function SelectedProduct: TProduct;
    function FilterCategories: TStockCategories;
    procedure FillCategories;
    procedure RefreshList;
    procedure ShowProduct(AItem: TListItem; const AProduct: IStockItem);
    procedure UpdateStatus;
    procedure RunMovement(AKind: TMovementKind);
    procedure InventoryMovement(Sender: TObject; AMovement: TStockMovement);
    { IStockObserver }
    procedure StockChanged(const AItem: IStockItem; AOldQuantity: Integer);
  end;

var
  MainForm: TMainForm;

implementation

uses
  Inv.UI.QuantityDialog;

{$R *.dfm}

const
  AllCategoriesIndex = 0;

{ TMainForm }

procedure TMainForm.FormCreate(Sender: TObject);
begin
  FInventory := TInventoryService.Create;
  FInventory.AddObserver(Self);
  FInventory.OnMovement := InventoryMovement;
  FInventory.Products.OnChanged :=
    procedure
    begin
      RefreshList;
    end;
{$IFDEF SAMPLE_DATA}
  FInventory.LoadSampleData;
{$ENDIF}
  FillCategories;
  RefreshList;
end;

procedure TMainForm.FormDestroy(Sender: TObject);
begin
  FInventory.RemoveObserver(Self);
  FreeAndNil(FInventory);
end;

{TODO 4 -oQA -cUI: remember the column widths between sessions}
procedure TMainForm.FillCategories;
begin
  cbxCategory.Items.BeginUpdate;
  try
    cbxCategory.Items.Clear;
    cbxCategory.Items.Add('(all categories)');
    for var Category := Low(TStockCategory) to High(TStockCategory) do
      cbxCategory.Items.Add(Category.DisplayName);
  finally
    cbxCategory.Items.EndUpdate;
  end;
  cbxCategory.ItemIndex := AllCategoriesIndex;
end;

function TMainForm.FilterCategories: TStockCategories;
begin
  if cbxCategory.ItemIndex <= AllCategoriesIndex then
    Result := [Low(TStockCategory)..High(TStockCategory)]
  else
    Result := [TStockCategory(cbxCategory.ItemIndex - 1)];
end;

function TMainForm.SelectedProduct: TProduct;
begin
  if lvStock.Selected <> nil then
    Result := TProduct(lvStock.Selected.Data)
  else
    Result := nil;
end;

procedure TMainForm.ShowProduct(AItem: TListItem; const AProduct: IStockItem);
begin
  AItem.SubItems[1] := IntToStr(AProduct.Quantity);
  AItem.SubItems[3] := AProduct.StockValue.ToString;
end;

procedure TMainForm.RefreshList;
begin
  var Selected := SelectedProduct;
  var Products := FInventory.Search(edtSearch.Text, FilterCategories);
  lvStock.Items.BeginUpdate;
  try
    lvStock.Items.Clear;
    for var Product in Products do
    begin
      if chkLowStockOnly.Checked and not Product.NeedsReorder then
        Continue;
      var Item := lvStock.Items.Add;
      Item.Caption := Product.Sku.Value;
      Item.SubItems.Add(Product.Name);
      Item.SubItems.Add('');
      Item.SubItems.Add(Product.UnitPrice.ToString);
      Item.SubItems.Add('');
      Item.Data := Product;
      ShowProduct(Item, Product);
      if Product = Selected then
        Item.Selected := True;
    end;
  finally
    lvStock.Items.EndUpdate;
  end;
  UpdateStatus;
end;

procedure TMainForm.UpdateStatus;
begin
  var Summary := FInventory.Summary;
  sbStatus.Panels[0].Text := Format('%d shown', [lvStock.Items.Count]);
  sbStatus.Panels[1].Text := Summary.ToString;
end;

procedure TMainForm.RunMovement(AKind: TMovementKind);
begin
  var Product := SelectedProduct;
  if Product = nil then
    Exit;
  var Quantity := 1;
  if AKind = mkAdjustment then
    Quantity := Product.Quantity;
  var Note := '';
  if not TQuantityDialog.Execute(Format('%s: %s', [MovementNames[AKind], Product.Name]),
    Quantity, Note) then
    Exit;
  try
    case AKind of
      mkReceipt:
        FInventory.Receive(Product.Sku, Quantity, Note);
      mkIssue:
        FInventory.Issue(Product.Sku, Quantity, Note);
      mkAdjustment:
        FInventory.Adjust(Product.Sku, Quantity, Note);
    end;
  except
    on E: EInsufficientStock do
      MessageDlg(E.Message + sLineBreak + 'Please book a receipt first.', mtWarning, [mbOK], 0);
    on E: EInventoryError do
      MessageDlg(E.Message, mtError, [mbOK], 0);
  end;
end;

procedure TMainForm.InventoryMovement(Sender: TObject; AMovement: TStockMovement);
begin
  sbStatus.Panels[2].Text := AMovement.DisplayText;
end;

procedure TMainForm.StockChanged(const AItem: IStockItem; AOldQuantity: Integer);
begin
  for var I := 0 to lvStock.Items.Count - 1 do
    if TProduct(lvStock.Items[I].Data).Id = AItem.Id then
    begin
      ShowProduct(lvStock.Items[I], AItem);
      Break;
    end;
  UpdateStatus;
  // TODO: flash the row when the item falls below its reorder level
end;

procedure TMainForm.FilterChange(Sender: TObject);
begin
  RefreshList;
end;

procedure TMainForm.actReceiveExecute(Sender: TObject);
begin
  RunMovement(mkReceipt);
end;

procedure TMainForm.actIssueExecute(Sender: TObject);
begin
  RunMovement(mkIssue);
end;

procedure TMainForm.actAdjustExecute(Sender: TObject);
begin
  RunMovement(mkAdjustment);
end;

procedure TMainForm.actStockUpdate(Sender: TObject);
begin
  (Sender as TAction).Enabled := SelectedProduct <> nil;
end;

procedure TMainForm.lvStockDblClick(Sender: TObject);
begin
  actIssue.Execute;
end;

procedure TMainForm.btnCloseClick(Sender: TObject);
begin
  Close;
end;

end.
