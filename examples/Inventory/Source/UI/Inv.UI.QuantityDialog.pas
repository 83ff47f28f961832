/// <summary>
/// A small modal dialog that asks for a quantity and a note.</summary>
unit Inv.UI.QuantityDialog;

{$I Inventory.inc}

interface

uses
  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Classes, System.UITypes,
  Vcl.Graphics, Vcl.Controls, Vcl.Forms, Vcl.Dialogs, Vcl.StdCtrls, Vcl.ComCtrls;

type
  /// <summary>Asks for the quantity and the note of a stock movement.</summary>
  TQuantityDialog = class(TForm)
    lblQuantity: TLabel;
    edtQuantity: TEdit;
    udQuantity: TUpDown;
    lblNote: TLabel;
    edtNote: TEdit;
    btnOK: TButton;
    btnCancel: TButton;
    procedure FormShow(Sender: TObject);
    procedure btnOKClick(Sender: TObject);
  private
    function GetQuantity: Integer;
  public
    /// <summary>Shows the dialog; true when the user confirmed.</summary>
    /// <param name="AQuantity">Comes in as the proposal, goes out as entered.</param>
    class function Execute(const ACaption: string; var AQuantity: Integer;
      var ANote: string): Boolean;
    property Quantity: Integer read GetQuantity;
  end;

var
  QuantityDialog: TQuantityDialog;

implementation

{$R *.dfm}

const
  MaxQuantity = 9999;

{ TQuantityDialog }

class function TQuantityDialog.Execute(const ACaption: string; var AQuantity: Integer;
  var ANote: string): Boolean;
begin
  var Dialog := TQuantityDialog.Create(Application);
  try
    Dialog.Caption := ACaption;
    Dialog.udQuantity.Position := AQuantity;
    Dialog.edtNote.Text := ANote;
    Result := Dialog.ShowModal = mrOk;
    if Result then
    begin
      AQuantity := Dialog.Quantity;
      ANote := Trim(Dialog.edtNote.Text);
    end;
  finally
    Dialog.Free;
  end;
end;

function TQuantityDialog.GetQuantity: Integer;
begin
  Result := StrToIntDef(Trim(edtQuantity.Text), -1);
end;

procedure TQuantityDialog.FormShow(Sender: TObject);
begin
  udQuantity.Max := MaxQuantity;
  edtQuantity.SelectAll;
  ActiveControl := edtQuantity;
end;

procedure TQuantityDialog.btnOKClick(Sender: TObject);
begin
  if (Quantity < 0) or (Quantity > MaxQuantity) then
  begin
    MessageDlg(Format('Please enter a quantity from 0 to %d.', [MaxQuantity]), mtWarning, [mbOK], 0);
    ActiveControl := edtQuantity;
    ModalResult := mrNone;
  end;
end;

end.
