/// <summary>
/// A small stock-keeping application: products, suppliers, and a journal of
/// every movement of stock.</summary>
program Inventory;

uses
  Vcl.Forms,
  Inv.Types in 'Source\Core\Inv.Types.pas',
  Inv.Model in 'Source\Core\Inv.Model.pas',
  Inv.Repository in 'Source\Core\Inv.Repository.pas',
  Inv.Services in 'Source\Core\Inv.Services.pas',
  Inv.UI.MainForm in 'Source\UI\Inv.UI.MainForm.pas' {MainForm},
  Inv.UI.QuantityDialog in 'Source\UI\Inv.UI.QuantityDialog.pas' {QuantityDialog};

{$R *.res}

begin
{$IFDEF DEBUG}
  ReportMemoryLeaksOnShutdown := True;
{$ENDIF}
  Application.Initialize;
  Application.MainFormOnTaskbar := True;
  Application.Title := 'Inventory';
  Application.CreateForm(TMainForm, MainForm);
  Application.Run;
end.
